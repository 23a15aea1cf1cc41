#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

// Plays an animation controller: keeps its parameter values and current state, advances the
// state's time by the frame's game time × speed in Update (so time scale 0 or speed 0 freezes
// it, transitions included), then tests the transitions once: any-state ones first, then the
// current state's, each list in file order; the first that holds is taken and the triggers its
// conditions test are consumed. What to draw is CurrentSprite().
class Animator : public Component {
 public:
  std::string controller;  // resource path of the controller; a change is picked up in Update
  float speed = 1.0f;      // playback rate; 0 and below freeze

  // Switches to the controller at `path` at once. Parameters of the same name and type keep
  // their values, and the current state goes on at the same normalised time when the new
  // controller has a state of its name; otherwise the entry state starts. A path that does
  // not load is logged and the current controller stays (and `controller` names it again).
  // Empty: no controller.
  bool SetController(std::string_view path);
  const std::shared_ptr<AnimationController>& Controller() const { return controller_; }

  // An unknown name, or one of another type, is logged once per name and changes nothing;
  // the getters then return false / 0.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;  // a trigger reads as whether it is set
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;

  // Starts the state from its first frame at once; an unknown state is logged and refused.
  bool Play(std::string_view stateName);

  const std::string& CurrentStateName() const;    // empty without a controller
  int CurrentFrameIndex() const;                  // -1 without a controller
  std::shared_ptr<Sprite> CurrentSprite() const;  // null without a controller
  // Time in the current state over its length: past 1 when a non-looping state has played
  // through (it holds its last frame); for a looping one the whole part counts the loops.
  float NormalizedTime() const;

  void Awake() override;
  void OnEnable() override;  // after being disabled: starts over at the entry state
  void OnDisable() override;
  void Update() override;

  static void Register(ComponentRegistry& registry);

 private:
  struct Value {
    bool boolean = false;  // Bool value, or whether a Trigger is set
    float real = 0.0f;
    int integer = 0;
  };

  // The value of parameter `name` when it exists with type `type` (or is a trigger, when
  // `orTrigger`); otherwise null, logged once per name.
  const Value* Slot(std::string_view name, ParameterType type, bool orTrigger) const;
  Value* Slot(std::string_view name, ParameterType type);
  void Enter(int state);
  bool Holds(const AnimatorTransition& transition, double before, double now) const;
  void Take(const AnimatorTransition& transition);
  std::string Describe() const;

  std::shared_ptr<AnimationController> controller_;
  std::string loadedPath_;
  std::vector<Value> values_;  // by parameter index
  mutable std::set<std::string, std::less<>> reported_;
  int state_ = -1;
  double time_ = 0.0;     // seconds in the current state
  bool entered_ = false;  // the state began and its transitions have not been tested yet
  bool wasDisabled_ = false;
};

}  // namespace engine
