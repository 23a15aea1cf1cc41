#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/sprites/Sprite.h"

namespace engine {

enum class ParameterType { Bool, Trigger, Float, Int };

std::string_view ParameterTypeName(ParameterType type);
// The name with its article, for messages: "a bool", "an int".
std::string ParameterTypeWithArticle(ParameterType type);

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  bool defaultBool = false;   // Bool
  float defaultFloat = 0.0f;  // Float
  int defaultInt = 0;         // Int
};

// One test of a parameter. A Bool is tested for true or false, a Trigger for being set
// (IsTrue), a Float or Int against `floatValue` / `intValue`.
struct AnimatorCondition {
  enum class Mode { IsTrue, IsFalse, Greater, Less, Equals };
  int parameter = -1;  // index into AnimationController::parameters
  Mode mode = Mode::IsTrue;
  float floatValue = 0.0f;
  int intValue = 0;
};

struct AnimatorTransition {
  int target = -1;                            // index into AnimationController::states
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the source state (0 to 1) the transition waits for
  bool canTransitionToSelf = false;  // any-state transitions only: may restart the current state
};

struct AnimatorState {
  std::string name;
  std::vector<std::string> framePaths;  // sprite resource paths, as in the file
  std::vector<std::shared_ptr<Sprite>> frames;
  float frameRate = 0.0f;  // frames per second
  bool loop = true;
  std::vector<AnimatorTransition> transitions;  // tested in this order

  double Length() const { return static_cast<double>(frames.size()) / frameRate; }  // seconds
};

// A loaded animation controller: parameters, states with their frames, and transitions.
struct AnimationController {
  std::string path;  // resource path, e.g. "Animations/Characters/Yusung/Yusung"
  std::string file;  // the file it was read from
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // tested before the current state's own
  int entryState = 0;

  int FindState(std::string_view name) const;      // -1 when there is none
  int FindParameter(std::string_view name) const;  // -1 when there is none
};

// Reads <AssetDirectory()>/<path>.json, resolving its frames through `cache`'s sprite loaders.
// Null, with `error` naming the file, the state and the field, when it is refused.
std::shared_ptr<AnimationController> ReadAnimationController(ResourceCache& cache, std::string_view path,
                                                             std::string* error);

// Registers the AnimationController loader (and the sprite loaders it reads frames with); a
// refused file is logged in one line naming the file, the state and the field.
void RegisterAnimationLoaders(ResourceCache& cache);

}  // namespace engine
