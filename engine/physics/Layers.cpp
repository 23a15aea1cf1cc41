/*
 * Keeps one process-wide table with a name and a collision bit mask for each layer. Changes to a
 * pair are written to both layers' masks, so the order of the two arguments makes no difference.
 * The physics world asks this table whether two colliders may touch. Setters log a layer number
 * out of range and change nothing.
 */
#include "engine/physics/Layers.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

struct LayerState {
  std::array<std::string, Layers::COUNT> names{};
  std::array<std::uint32_t, Layers::COUNT> collides{};
  LayerState() { Reset(); }
  void Reset() {
    names.fill({});
    names[Layers::DEFAULT] = "Default";
    collides.fill(0xFFFFFFFFu);
  }
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
LayerState& State() {
  static LayerState state;
  return state;
}

bool Valid(int layer) { return layer >= 0 && layer < Layers::COUNT; }

}  // namespace

void Layers::SetName(int layer, std::string_view name) {
  if (!Valid(layer)) {
    Log::Error("Layer number " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  State().names[static_cast<std::size_t>(layer)] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty names and would match otherwise.
  if (name.empty()) return -1;
  const auto& names = State().names;
  for (int i = 0; i < COUNT; ++i) {
    // With duplicate names the lowest layer number wins.
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

// The view points into the table, so renaming the layer or Reset makes it stale.
std::string_view Layers::LayerToName(int layer) {
  return Valid(layer) ? std::string_view(State().names[static_cast<std::size_t>(layer)]) : std::string_view();
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) {
    Log::Error("IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) + "): layer outside 0..31");
    return;
  }
  auto& collides = State().collides;
  const auto ua = static_cast<std::size_t>(a);
  const auto ub = static_cast<std::size_t>(b);
  if (ignore) {
    // For layers 3 and 5 this clears bit 5 of mask 3 and bit 3 of mask 5.
    collides[ua] &= ~(1u << b);
    collides[ub] &= ~(1u << a);
  } else {
    collides[ua] |= 1u << b;
    collides[ub] |= 1u << a;
  }
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  return (State().collides[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

std::uint32_t Layers::CollisionMask(int layer) {
  return Valid(layer) ? State().collides[static_cast<std::size_t>(layer)] : 0;
}

void Layers::Reset() { State().Reset(); }

}  // namespace engine
