/*
 * Plays one AnimationController: it keeps parameter values, the current state and the time spent
 * in it, and derives the sprite to show from them. Setters and Play change this data directly,
 * while Update advances time and takes at most one transition, tested by Holds and applied by
 * Take, which ends in Enter. `controller` is the requested path and `loadedPath_` the one in use;
 * Awake and Update call SetController when they differ. While controller_ is set, values_
 * parallels its parameters and state_ indexes its states.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Slack for sums of frame times that should land exactly on a frame or an exit point.
constexpr double EPSILON = 1e-6;

}  // namespace

std::string Animator::Describe() const {
  return "Animator on '" + gameObject().Name() + "' (" +
         (controller_ ? "controller '" + loadedPath_ + "'" : std::string("no controller")) + ")";
}

// Switches controllers while keeping what the old and new ones share. An empty path unloads and
// counts as success; on a failed load the old controller goes on playing.
bool Animator::SetController(std::string_view requested) {
  const std::string path(requested);  // `requested` may view `controller`, which changes below
  if (path.empty()) {
    controller_.reset();
    loadedPath_.clear();
    controller.clear();
    values_.clear();
    reported_.clear();
    state_ = -1;
    return true;
  }
  // Asking for the loaded path again keeps state, time and values as they are.
  if (controller_ && path == loadedPath_) {
    controller = loadedPath_;
    return true;
  }
  std::shared_ptr<AnimationController> loaded = GetEngine().Resources().Load<AnimationController>(path);
  if (!loaded) {
    // Putting the old path back also stops Update from seeing a difference and trying the failed
    // load again each frame.
    controller = loadedPath_;  // the cache has logged why
    return false;
  }

  // A value is carried over when the new controller has a parameter of the same name and type; the
  // rest start from their defaults. A set trigger therefore survives the switch too.
  std::vector<Value> values(loaded->parameters.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const AnimatorParameter& parameter = loaded->parameters[i];
    const int old = controller_ ? controller_->FindParameter(parameter.name) : -1;
    if (old >= 0 && controller_->parameters[static_cast<std::size_t>(old)].type == parameter.type) {
      values[i] = values_[static_cast<std::size_t>(old)];
    } else {
      values[i] = Value{parameter.defaultBool, parameter.defaultFloat, parameter.defaultInt};
    }
  }
  // The state name and normalised time must be read before controller_ is replaced, because both
  // calls look at the old controller.
  const int kept = controller_ ? loaded->FindState(CurrentStateName()) : -1;
  const double normalized = NormalizedTime();

  controller_ = std::move(loaded);
  loadedPath_ = path;
  controller = path;
  values_ = std::move(values);
  // Names reported against the old controller may be reported once more against the new one.
  reported_.clear();
  if (kept >= 0) {
    state_ = kept;
    // Keeps the relative position: 0.25 s into a 0.5 s state is 0.5, which becomes 0.5 s in a new
    // version lasting 1 s.
    time_ = normalized * controller_->states[static_cast<std::size_t>(kept)].Length();
  } else {
    Enter(controller_->entryState);
  }
  return true;
}

// Finds the value of a parameter by name and type, or logs and returns null. reported_ limits the
// log to one line per name until the controller changes, so a wrong name used each frame does not
// flood it. `orTrigger` lets GetBool read a trigger as well.
const Animator::Value* Animator::Slot(std::string_view name, ParameterType type, bool orTrigger) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  // For index -1 this is a huge number, used only after `found` has shown that the parameter
  // exists.
  const auto at = static_cast<std::size_t>(index);
  const ParameterType* found = index >= 0 ? &controller_->parameters[at].type : nullptr;
  if (found != nullptr && (*found == type || (orTrigger && *found == ParameterType::Trigger))) return &values_[at];
  if (reported_.emplace(name).second) {
    if (found == nullptr) {
      Log::Error(Describe() + ": no parameter '" + std::string(name) + "'");
    } else {
      Log::Error(Describe() + ": parameter '" + std::string(name) + "' is " + ParameterTypeWithArticle(*found) +
                 ", not " + ParameterTypeWithArticle(type));
    }
  }
  return nullptr;
}

Animator::Value* Animator::Slot(std::string_view name, ParameterType type) {
  // Casting const away is valid because this overload runs on a non-const object. Triggers are not
  // accepted in place of a bool, so SetBool on one is reported.
  return const_cast<Value*>(std::as_const(*this).Slot(name, type, false));
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* slot = Slot(name, ParameterType::Bool)) slot->boolean = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* slot = Slot(name, ParameterType::Float)) slot->real = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* slot = Slot(name, ParameterType::Int)) slot->integer = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* slot = Slot(name, ParameterType::Trigger)) slot->boolean = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* slot = Slot(name, ParameterType::Trigger)) slot->boolean = false;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* slot = Slot(name, ParameterType::Bool, true);
  return slot != nullptr && slot->boolean;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* slot = Slot(name, ParameterType::Float, false);
  return slot != nullptr ? slot->real : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* slot = Slot(name, ParameterType::Int, false);
  return slot != nullptr ? slot->integer : 0;
}

// Jumps at once, without testing conditions or clearing triggers. Playing the current state
// restarts it.
bool Animator::Play(std::string_view stateName) {
  const int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    Log::Error(Describe() + ": no state '" + std::string(stateName) + "' to play");
    return false;
  }
  Enter(state);
  return true;
}

// The common end of every state change. entered_ tells the next advancing Update that no time has
// yet been counted in this state.
void Animator::Enter(int state) {
  state_ = state;
  time_ = 0.0;
  entered_ = true;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string NONE;
  return controller_ ? controller_->states[static_cast<std::size_t>(state_)].name : NONE;
}

// At 10 frames per second, 0.55 s gives position 5: with 4 frames a looping state shows 5 mod 4 =
// 1, another holds the last frame, 3. EPSILON keeps a sum just short of a frame boundary from
// showing the previous frame.
int Animator::CurrentFrameIndex() const {
  if (!controller_) return -1;
  const AnimatorState& state = controller_->states[static_cast<std::size_t>(state_)];
  const double frames = static_cast<double>(state.frames.size());
  const double position = std::floor(time_ * state.frameRate + EPSILON);
  return static_cast<int>(state.loop ? std::fmod(position, frames) : std::min(position, frames - 1.0));
}

std::shared_ptr<Sprite> Animator::CurrentSprite() const {
  if (!controller_) return nullptr;
  return controller_->states[static_cast<std::size_t>(state_)].frames[static_cast<std::size_t>(CurrentFrameIndex())];
}

// Not wrapped for looping states: 2.5 means halfway through the third loop.
float Animator::NormalizedTime() const {
  if (!controller_) return 0.0f;
  return static_cast<float>(time_ / controller_->states[static_cast<std::size_t>(state_)].Length());
}

// `before` and `now` are times in units of the state's length, around the current advance. The
// exit point is tested first, then all conditions.
bool Animator::Holds(const AnimatorTransition& transition, double before, double now) const {
  if (transition.hasExitTime) {
    const double exit = transition.exitTime;
    if (controller_->states[static_cast<std::size_t>(state_)].loop) {
      // A looping state reaches its exit point once per loop: the transition may be taken in
      // the frame whose advance passed the point k + exitTime.
      const double next = std::max(0.0, std::floor(before - exit + EPSILON) + 1.0) + exit;
      // `next` is the first exit point after `before`. With exitTime 0.25, going from 0.9 to 1.3
      // gives floor(0.65) + 1 + 0.25 = 1.25, which was passed. Starting at 0.25 also gives 1.25,
      // so a point already reached does not count twice.
      if (next > now + EPSILON) return false;
    } else if (now + EPSILON < exit) {
      // Without looping, the exit point stays reached, so a condition that becomes true later can
      // still let the transition through.
      return false;
    }
  }
  for (const AnimatorCondition& condition : transition.conditions) {
    const auto index = static_cast<std::size_t>(condition.parameter);
    const Value& value = values_[index];
    const bool real = controller_->parameters[index].type == ParameterType::Float;
    bool holds = false;
    switch (condition.mode) {
      case AnimatorCondition::Mode::IsTrue:
        holds = value.boolean;
        break;
      case AnimatorCondition::Mode::IsFalse:
        holds = !value.boolean;
        break;
      case AnimatorCondition::Mode::Greater:
        holds = real ? value.real > condition.floatValue : value.integer > condition.intValue;
        break;
      case AnimatorCondition::Mode::Less:
        holds = real ? value.real < condition.floatValue : value.integer < condition.intValue;
        break;
      case AnimatorCondition::Mode::Equals:
        // Floats are compared exactly, with no slack.
        holds = real ? value.real == condition.floatValue : value.integer == condition.intValue;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Clears only the triggers this transition tested; others stay set until a later transition uses
// them or ResetTrigger is called.
void Animator::Take(const AnimatorTransition& transition) {
  for (const AnimatorCondition& condition : transition.conditions) {
    const auto index = static_cast<std::size_t>(condition.parameter);
    if (controller_->parameters[index].type == ParameterType::Trigger) values_[index].boolean = false;
  }
  Enter(transition.target);
}

void Animator::Awake() {
  if (controller != loadedPath_) SetController(controller);
}

void Animator::OnEnable() {
  // Enabling after a disable restarts at the entry state but keeps parameter values. The first
  // enable changes nothing, so a state chosen earlier by Play is kept.
  if (wasDisabled_ && controller_) Enter(controller_->entryState);
  wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::Update() {
  if (controller != loadedPath_) SetController(controller);
  if (!controller_) return;
  const double step = static_cast<double>(Time::DeltaTime()) * static_cast<double>(speed);
  // Written as a negation so that NaN is refused along with zero and negative steps. Transitions
  // are not tested either, so at speed 0 a set trigger waits.
  if (!(step > 0.0)) return;

  const AnimatorState& state = controller_->states[static_cast<std::size_t>(state_)];
  const double length = state.Length();
  // For exitTime 0, starting from -1 makes the first exit point in Holds 0, while starting from 0
  // would make it 1, a full loop later.
  const double before = entered_ ? -1.0 : time_ / length;  // -1: an exit point at 0 still counts
  time_ += step;
  const double now = time_ / length;
  // Must come before the transitions are tested, because Take sets the flag again through Enter.
  entered_ = false;

  for (const AnimatorTransition& transition : controller_->anyStateTransitions) {
    if (transition.target == state_ && !transition.canTransitionToSelf) continue;
    // The first transition that holds wins and ends the update. Time beyond the exit point is
    // dropped, as Enter starts the new state at 0.
    if (Holds(transition, before, now)) return Take(transition);
  }
  for (const AnimatorTransition& transition : state.transitions) {
    if (Holds(transition, before, now)) return Take(transition);
  }
}

void Animator::Register(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator", [](FieldList<Animator>& fields) {
    fields.Add("controller", &Animator::controller).Add("speed", &Animator::speed);
  });
}

}  // namespace engine
