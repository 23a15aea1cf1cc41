/*
 * Turns a member function into a handler that takes an array of wire values. BindRpc captures the
 * component and method, Call checks the argument count, Convert reads each value through the
 * RpcParameter of its type, and the method runs only if every conversion succeeded. Failures come
 * back as false with a text in `error`.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/multiplayer/MultiplayerCallbacks.h"
#include "platform/multiplayer/ValueConversion.h"

namespace platform::multiplayer {

// A registered remote method: runs with the call's arguments; false, with `error`, when
// they do not match the method's parameters.
using RpcHandler = std::function<bool(const ValueArray& args, const MessageInfo& info, std::string& error)>;

namespace detail {

// How one parameter type is read from a wire value.
template <class T>
struct RpcParameter;
// The general template is only declared, so binding a method with a parameter type that has no
// specialization fails to compile.
template <>
struct RpcParameter<bool> {
  static constexpr const char* NAME = "bool";
  static std::optional<bool> From(const Value& v, const MessageInfo&) { return AsBool(v); }
};
template <>
struct RpcParameter<std::uint8_t> {
  static constexpr const char* NAME = "byte";
  static std::optional<std::uint8_t> From(const Value& v, const MessageInfo&) { return AsByte(v); }
};
template <>
struct RpcParameter<int> {
  static constexpr const char* NAME = "int";
  static std::optional<int> From(const Value& v, const MessageInfo&) { return AsInt(v); }
};
template <>
struct RpcParameter<float> {
  static constexpr const char* NAME = "float";
  static std::optional<float> From(const Value& v, const MessageInfo&) { return AsFloat(v); }
};
template <>
struct RpcParameter<std::string> {
  static constexpr const char* NAME = "string";
  static std::optional<std::string> From(const Value& v, const MessageInfo&) { return AsString(v); }
};
template <>
struct RpcParameter<engine::Vec2> {
  static constexpr const char* NAME = "2D vector";
  static std::optional<engine::Vec2> From(const Value& v, const MessageInfo&) { return AsVec2(v); }
};
template <>
struct RpcParameter<engine::Vec3> {
  static constexpr const char* NAME = "3D vector";
  static std::optional<engine::Vec3> From(const Value& v, const MessageInfo&) { return AsVec3(v); }
};
template <>
struct RpcParameter<Value> {
  static constexpr const char* NAME = "value";
  // Takes the value as it is, so this conversion cannot fail and the method must check the type
  // itself.
  static std::optional<Value> From(const Value& v, const MessageInfo&) { return v; }
};
template <>
struct RpcParameter<ValueArray> {
  static constexpr const char* NAME = "array";
  static std::optional<ValueArray> From(const Value& v, const MessageInfo&) {
    // Copies the array, so the method's argument does not depend on the lifetime of the message.
    if (const ValueArray* items = v.GetArray()) return *items;
    return std::nullopt;
  }
};
// A player handle: the member with that actor number (present or departed), or null when it
// is not known here.
inline Player* FindPlayer(std::int32_t actor, const MessageInfo& info) {
  return info.InRoom != nullptr ? info.InRoom->FindPlayer(actor) : nullptr;
}
template <>
struct RpcParameter<Player*> {
  static constexpr const char* NAME = "player";
  // Two kinds of nothing differ here: nullopt means the value is no player and rejects the call,
  // while a null Player* inside the optional is an unknown actor and still reaches the method.
  static std::optional<Player*> From(const Value& v, const MessageInfo& info) {
    if (!v.Is(Value::Type::Player)) return std::nullopt;
    return FindPlayer(v.PlayerActor(), info);
  }
};

// Strips const and references, so `const std::string&` is converted and held as a std::string.
template <class P>
using Stored = std::remove_cvref_t<P>;

template <class... P>
constexpr bool EndsWithInfo() {
  // The empty case is split off at compile time because sizeof...(P) - 1 would wrap around for a
  // method without parameters.
  if constexpr (sizeof...(P) == 0) {
    return false;
  } else {
    return std::is_same_v<Stored<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>>, MessageInfo>;
  }
}

template <class P>
std::optional<Stored<P>> Convert(const ValueArray& args, std::size_t index, const MessageInfo& info,
                                 std::string& error) {
  // The info comes from the call itself, not from `args`; as last parameter its index equals
  // args.size(), so reading args[index] would run past the end.
  if constexpr (std::is_same_v<Stored<P>, MessageInfo>) {
    return info;
  } else {
    std::optional<Stored<P>> value = RpcParameter<Stored<P>>::From(args[index], info);
    // Keeps the first failure only. Positions are reported from 1, so a mismatch at index 0 reads
    // as "argument 1".
    if (!value && error.empty()) {
      error = "argument " + std::to_string(index + 1) + " is a " + std::string(protocol::TypeName(args[index].type())) +
              ", not a " + RpcParameter<Stored<P>>::NAME;
    }
    return value;
  }
}

template <class C, class... P, std::size_t... I>
bool Call(C* component, void (C::*method)(P...), const ValueArray& args, const MessageInfo& info, std::string& error,
          std::index_sequence<I...>) {
  // For a method taking (int, const MessageInfo&) this is 2 - 1 = 1: the sender passes just the
  // int.
  constexpr std::size_t expected = sizeof...(P) - (EndsWithInfo<P...>() ? 1 : 0);
  // Must come before the conversions, which index `args` without a bounds check.
  if (args.size() != expected) {
    error = std::to_string(args.size()) + " arguments where " + std::to_string(expected) + " are expected";
    return false;
  }
  // Braces fix the evaluation order from left to right, so the error names the leftmost bad
  // argument. The tuple also owns the converted values that reference parameters bind to during
  // the call.
  std::tuple<std::optional<Stored<P>>...> converted{Convert<P>(args, I, info, error)...};
  // Each optional is dereferenced in the call below, so one empty entry has to stop it; the method
  // never runs with part of its arguments.
  if (!(std::get<I>(converted).has_value() && ...)) return false;
  (component->*method)(*std::get<I>(converted)...);
  return true;
}

}  // namespace detail

// Wraps a member function as a remote method. Parameters may be bool, std::uint8_t (byte),
// int, float, std::string, engine::Vec2, engine::Vec3, Player* (a player handle), Value or
// ValueArray (by value or const reference), optionally followed by `const MessageInfo&`.
template <class C, class... P>
RpcHandler BindRpc(C* component, void (C::*method)(P...)) {
  // The handler holds a plain pointer to the component and does not keep it alive, so it must not
  // be called after the component is destroyed.
  return [component, method](const ValueArray& args, const MessageInfo& info, std::string& error) {
    return detail::Call(component, method, args, info, error, std::index_sequence_for<P...>{});
  };
}

}  // namespace platform::multiplayer
