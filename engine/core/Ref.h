#pragma once

#include <memory>

namespace engine {

// Liveness flag shared by an engine object and every handle to it. The object clears it
// when it is really freed (at the end of the frame for a deferred Destroy).
struct LifeToken {
  bool alive = true;
};

// Base of everything a weak handle can point at: game objects and components.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// A weak handle: reads as null once the object it names has been destroyed, never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a null handle reads naturally
  Ref(T* object) : object_(object), life_(object ? object->Life() : nullptr) {}  // NOLINT

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const { return life_ && life_->alive ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() {
    object_ = nullptr;
    life_.reset();
  }

 private:
  T* object_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
};

}  // namespace engine
