/*
 * Turns a JSON file into an AnimationController whose transitions and conditions refer to states
 * and parameters by index. Reading follows a fixed order (parameters, state names, state bodies,
 * any-state transitions, entry state), because later steps look up names that earlier ones stored.
 * A refused field throws ContentError through JsonFields, which unwinds to ReadAnimationController
 * and becomes a null result with a message, so a half-filled controller is not handed out. The
 * registered loader logs that message and returns the null to the cache.
 */
#include "engine/animation/AnimationController.h"

#include <filesystem>
#include <initializer_list>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"
#include "engine/sprites/JsonFields.h"
#include "engine/sprites/SpriteLoading.h"

namespace engine {
namespace {

using nlohmann::json;

// Matches the exact lower-case names that ParameterTypeName returns. The function has no return
// after the last line because Fail leaves by throwing.
ParameterType ReadParameterType(const JsonFields& fields) {
  const std::string type = fields.String("type");
  if (type == "bool") return ParameterType::Bool;
  if (type == "trigger") return ParameterType::Trigger;
  if (type == "float") return ParameterType::Float;
  if (type == "int") return ParameterType::Int;
  fields.Fail("type", "must be bool, trigger, float or int, not '" + type + "'");
}

// Appends to controller.parameters in file order; that position is the index conditions store and
// Animator uses for its values.
void ReadParameters(const JsonFields& top, AnimationController& controller) {
  const json& list = top.Array("parameters", false);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string element = top.ElementName("parameters", i);
    // The name is read through a temporary that locates errors by list position. Once it is known,
    // `fields` reports errors by parameter name instead.
    const std::string name = JsonFields(list[i], top.Where(), element + ".", element).String("name");
    const JsonFields fields(list[i], top.Where() + ": parameter '" + name + "'");
    fields.AllowOnly({"name", "type", "default"});
    // Runs before the push, so it compares with earlier entries only. FindParameter returns the
    // first match, so a second entry of the same name could not be reached.
    if (controller.FindParameter(name) >= 0) fields.Fail("name", "another parameter has the same name");
    AnimatorParameter parameter;
    parameter.name = name;
    parameter.type = ReadParameterType(fields);
    switch (parameter.type) {
      case ParameterType::Bool:
        parameter.defaultBool = fields.Bool("default", false);
        break;
      case ParameterType::Trigger:
        // Refused rather than ignored, so a file cannot appear to start with a trigger already
        // set.
        if (fields.Find("default") != nullptr) fields.Fail("default", "a trigger has no default (it starts unset)");
        break;
      case ParameterType::Float:
        parameter.defaultFloat = fields.Number("default", 0.0f);
        break;
      case ParameterType::Int:
        parameter.defaultInt = fields.Integer("default", 0);
        break;
    }
    controller.parameters.push_back(std::move(parameter));
  }
}

// Needs controller.parameters complete, since the parameter's type decides which comparisons are
// legal and which value field is filled.
AnimatorCondition ReadCondition(const JsonFields& fields, const AnimationController& controller) {
  fields.AllowOnly({"parameter", "equals", "greater", "less"});
  const std::string name = fields.String("parameter");
  AnimatorCondition condition;
  condition.parameter = controller.FindParameter(name);
  if (condition.parameter < 0) fields.Fail("parameter", "no parameter '" + name + "'");
  const AnimatorParameter& parameter = controller.parameters[static_cast<std::size_t>(condition.parameter)];

  std::string_view comparison;
  // Finds the one comparison key present. A second one is refused: {"greater": 1, "less": 5} fails
  // on "less", and such a range has to be written as two conditions, which must both hold.
  for (std::string_view key : {"equals", "greater", "less"}) {
    if (fields.Find(key) == nullptr) continue;
    if (!comparison.empty()) fields.Fail(key, "a condition takes only one of equals, greater and less");
    comparison = key;
  }
  switch (parameter.type) {
    case ParameterType::Trigger:
      if (!comparison.empty()) fields.Fail(comparison, "a trigger condition only names the trigger");
      condition.mode = AnimatorCondition::Mode::IsTrue;
      return condition;
    case ParameterType::Bool:
      if (comparison.empty()) return condition;  // a bare bool tests for true
      if (comparison != "equals") fields.Fail(comparison, "a bool parameter is tested with equals");
      // Checked here so that the message can say why a boolean is expected, for example when
      // "equals" is 1.
      if (!fields.Required("equals").is_boolean()) fields.Fail("equals", "must be true or false for a bool parameter");
      condition.mode = fields.Bool("equals", true) ? AnimatorCondition::Mode::IsTrue : AnimatorCondition::Mode::IsFalse;
      return condition;
    case ParameterType::Float:
    case ParameterType::Int:
      if (comparison.empty()) {
        fields.Fail("parameter",
                    ParameterTypeWithArticle(parameter.type) + " parameter needs one of equals, greater and less");
      }
      // Equals is the remaining case, because an empty comparison was refused above.
      condition.mode = comparison == "greater" ? AnimatorCondition::Mode::Greater
                       : comparison == "less"  ? AnimatorCondition::Mode::Less
                                               : AnimatorCondition::Mode::Equals;
      // Fills only the field matching the parameter's type; Animator::Holds picks between
      // floatValue and intValue by that same type.
      if (parameter.type == ParameterType::Float) {
        condition.floatValue = fields.Number(comparison);
      } else {
        condition.intValue = fields.Integer(comparison);
      }
      return condition;
  }
  return condition;
}

// Serves both state and any-state transitions. The names of all states must already be in the
// controller, because the target is turned into an index here. `where` and `element` only build
// the error location.
AnimatorTransition ReadTransition(const json& value, const std::string& where, const std::string& element,
                                  const AnimationController& controller, bool fromAnyState) {
  const JsonFields fields(value, where, element + ".", element);
  fields.AllowOnly({"to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"});
  AnimatorTransition transition;
  const std::string to = fields.String("to");
  transition.target = controller.FindState(to);
  if (transition.target < 0) fields.Fail("to", "no state '" + to + "'");

  const json& conditions = fields.Array("conditions", false);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const std::string conditionElement = fields.ElementName("conditions", i);
    const JsonFields conditionFields(conditions[i], where, conditionElement + ".", conditionElement);
    transition.conditions.push_back(ReadCondition(conditionFields, controller));
  }
  transition.hasExitTime = fields.Bool("hasExitTime", false);
  // With hasExitTime but no exitTime, the struct's default of 1.0 stays, so the transition waits
  // for the end of the state.
  if (fields.Find("exitTime") != nullptr) {
    if (!transition.hasExitTime) fields.Fail("exitTime", "is given but hasExitTime is not true");
    transition.exitTime = fields.Number("exitTime");
    // The value is a fraction of the state's length, both ends included: in a state lasting 2
    // seconds, 0.75 means 1.5 seconds.
    if (transition.exitTime < 0.0f || transition.exitTime > 1.0f) fields.Fail("exitTime", "must lie within 0..1");
  }
  // With neither an exit point nor a condition, Animator::Holds would accept the transition the
  // first time it was tested, and the state would be left at once.
  if (!transition.hasExitTime && transition.conditions.empty()) {
    fields.Fail("conditions", "a transition without exit time needs at least one condition");
  }
  // Even an explicit false is refused here, since Animator does not consult the flag for a state's
  // own transitions.
  if (fields.Find("canTransitionToSelf") != nullptr && !fromAnyState) {
    fields.Fail("canTransitionToSelf", "only any-state transitions take this");
  }
  transition.canTransitionToSelf = fields.Bool("canTransitionToSelf", false);
  return transition;
}

// Makes two passes over the same list: the first stores every name, the second fills in frames,
// timing and transitions. At least one state is guaranteed on return, which the default entry
// relies on.
void ReadStates(const JsonFields& top, AnimationController& controller, SpriteResolver& sprites) {
  const json& list = top.Array("states", true);
  if (list.empty()) top.Fail("states", "must list at least one state");
  // Names first, so a transition may lead to a state listed after its own.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string element = top.ElementName("states", i);
    const std::string name = JsonFields(list[i], top.Where(), element + ".", element).String("name");
    if (controller.FindState(name) >= 0) {
      JsonFields(list[i], top.Where() + ": state '" + name + "'").Fail("name", "another state has the same name");
    }
    AnimatorState state;
    state.name = name;
    controller.states.push_back(std::move(state));
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Index i matches in both passes because the first pushed one state per element. The reference
    // stays valid since nothing is added to controller.states from here on.
    AnimatorState& state = controller.states[i];
    const JsonFields fields(list[i], top.Where() + ": state '" + state.name + "'");
    fields.AllowOnly({"name", "frames", "frameRate", "loop", "transitions"});

    const json& frames = fields.Array("frames", true);
    // Animator divides by the state's length and indexes its frames, so a state without frames
    // could not be played.
    if (frames.empty()) fields.Fail("frames", "must list at least one sprite");
    for (std::size_t f = 0; f < frames.size(); ++f) {
      const std::string frame = "frames[" + std::to_string(f) + "]";
      // The type test must come first: get_ref throws the JSON library's own exception on a
      // non-string, without the state and frame named here.
      if (!frames[f].is_string() || frames[f].get_ref<const std::string&>().empty()) {
        fields.Fail(frame, "must be a sprite path");
      }
      const std::string& path = frames[f].get_ref<const std::string&>();
      std::string error;
      std::shared_ptr<Sprite> sprite = sprites.Resolve(path, &error);
      if (!sprite) fields.Fail(frame, "sprite '" + path + "': " + error);
      // framePaths and frames grow together, so the same index gives a sprite and the path it came
      // from.
      state.framePaths.push_back(path);
      state.frames.push_back(std::move(sprite));
    }
    state.frameRate = fields.Number("frameRate");
    // Length() divides by the rate, so zero would give an infinite length and a negative rate a
    // negative one.
    if (state.frameRate <= 0.0f) fields.Fail("frameRate", "must be positive (frames per second)");
    state.loop = fields.Bool("loop", true);

    const json& transitions = fields.Array("transitions", false);
    for (std::size_t t = 0; t < transitions.size(); ++t) {
      state.transitions.push_back(
          ReadTransition(transitions[t], fields.Where(), fields.ElementName("transitions", t), controller, false));
    }
  }
}

}  // namespace

std::string_view ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Trigger:
      return "trigger";
    case ParameterType::Float:
      return "float";
    case ParameterType::Int:
      return "int";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "unknown";
}

std::string ParameterTypeWithArticle(ParameterType type) {
  return (type == ParameterType::Int ? "an " : "a ") + std::string(ParameterTypeName(type));
}

// Linear, case-sensitive search. Names are unique in a controller read from a file, so the first
// match is the only one.
int AnimationController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimationController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Runs the readers in the order their name lookups need. Only ContentError is turned into a null
// result; other exceptions pass on to the caller. `error` may be null and is left untouched on
// success.
std::shared_ptr<AnimationController> ReadAnimationController(ResourceCache& cache, std::string_view path,
                                                             std::string* error) {
  std::filesystem::path file = AssetDirectory() / std::filesystem::path(std::string(path));
  // Appends to the whole name instead of replacing an extension, so a path "Hero.v2" reads
  // "Hero.v2.json".
  file += ".json";
  try {
    const json document = ReadJsonFile(file);
    const JsonFields top(document, file.string());
    top.AllowOnly({"parameters", "entry", "states", "anyState"});
    auto controller = std::make_shared<AnimationController>();
    controller->path = std::string(path);
    controller->file = file.string();
    ReadParameters(top, *controller);
    // One resolver serves the frames of all states in this file.
    SpriteResolver sprites(cache);
    ReadStates(top, *controller, sprites);
    const json& anyState = top.Array("anyState", false);
    for (std::size_t i = 0; i < anyState.size(); ++i) {
      controller->anyStateTransitions.push_back(
          ReadTransition(anyState[i], top.Where(), top.ElementName("anyState", i), *controller, true));
    }
    // The first listed state is the default entry. front() is valid because ReadStates refuses an
    // empty list.
    const std::string entry = top.String("entry", controller->states.front().name);
    controller->entryState = controller->FindState(entry);
    if (controller->entryState < 0) top.Fail("entry", "no state '" + entry + "'");
    return controller;
  } catch (const ContentError& refused) {
    if (error != nullptr) *error = refused.what();
    return nullptr;
  }
}

// The sprite loaders are registered along with this one because reading a controller resolves its
// frames through the same cache. The lambda holds that cache by reference, so it must not run
// after the cache is gone.
void RegisterAnimationLoaders(ResourceCache& cache) {
  RegisterSpriteLoaders(cache);
  cache.SetLoader<AnimationController>([&cache](const std::string& path) {
    std::string error;
    auto controller = ReadAnimationController(cache, path, &error);
    if (!controller) Log::Error(error);
    return controller;
  });
}

}  // namespace engine
