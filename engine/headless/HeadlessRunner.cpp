/*
 * Drives an engine for a set number of frames and reports what happens as JSON, one object per
 * line. A run first checks the request and the script, then loads the scene; each frame applies
 * scripted input, runs that line's commands, steps the engine and answers the queries queued
 * before the step. Log records share the same output, because a sink registered for the runner's
 * lifetime passes them to Emit. Commands have to be added before the run, since the script check
 * rejects keys it doesn't know.
 */
#include "engine/headless/HeadlessRunner.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

// Vectors become plain number arrays, so the points (0, 0) and (1, 2) give [[0.0,0.0],[1.0,2.0]].
// Other alternatives use the JSON library's own conversion.
nlohmann::json ToJson(const FieldValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Vec2>)
          return {v.x, v.y};
        else if constexpr (std::is_same_v<T, Vec3>)
          return {v.x, v.y, v.z};
        else if constexpr (std::is_same_v<T, std::vector<Vec2>>) {
          // Starting from an explicit array makes an empty list print as [] instead of null.
          nlohmann::json points = nlohmann::json::array();
          for (const Vec2& p : v) points.push_back({p.x, p.y});
          return points;
        } else
          return v;
      },
      value);
}

}  // namespace

// The sink captures this, so the runner has to stay at one address while registered. Levels other
// than Debug are reported as "error".
HeadlessRunner::HeadlessRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
  logSink_ = Log::AddSink([this](const LogRecord& record) {
    Emit("log", {{"level", record.level == LogLevel::Debug ? "debug" : "error"}, {"text", record.text}});
  });
}

// Without this, a later log record would call into a destroyed runner.
HeadlessRunner::~HeadlessRunner() { Log::RemoveSink(logSink_); }

// The fields arrive in a sorted json object, so after frame and type they appear in alphabetical
// order.
void HeadlessRunner::Emit(std::string_view type, nlohmann::json fields) {
  // Ordered so every line starts with its frame and type.
  nlohmann::ordered_json line = {{"frame", engine_.GetClock().frameCount}, {"type", type}};
  for (auto& item : fields.items()) line[item.key()] = std::move(item.value());
  // Player text may hold anything; replace invalid UTF-8 rather than fail mid-run.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushing per line lets a reader follow the run live and keeps earlier lines if the process
  // dies.
  out_.flush();
}

// Adding a key again replaces its earlier command.
void HeadlessRunner::AddCommand(std::string key, Command command) { commands_[std::move(key)] = std::move(command); }

// Children are listed by name only, without descending into them.
nlohmann::json HeadlessRunner::DescribeObject(const GameObject& object) {
  const Transform& transform = object.transform();
  const Vec3 position = transform.Position();
  const Vec2 scale = transform.LossyScale();
  nlohmann::json components = nlohmann::json::array();
  const ComponentRegistry& registry = ComponentRegistry::Global();
  for (const auto& component : object.Components()) {
    nlohmann::json entry = {{"type", registry.NameOf(*component)}, {"enabled", component->Enabled()}};
    // A component type the registry doesn't find gets no "fields" key, while a registered type
    // without fields gets an empty object.
    if (const ComponentType* type = registry.Find(*component)) {
      nlohmann::json fields = nlohmann::json::object();
      for (const FieldInfo& field : type->fields) fields[field.name] = ToJson(field.get(*component));
      entry["fields"] = std::move(fields);
    }
    components.push_back(std::move(entry));
  }
  nlohmann::json children = nlohmann::json::array();
  for (const Transform* child : transform.Children()) children.push_back(child->gameObject().Name());
  return {{"name", object.Name()},
          {"activeSelf", object.ActiveSelf()},
          {"activeInHierarchy", object.ActiveInHierarchy()},
          {"layer", object.Layer()},
          {"position", {position.x, position.y, position.z}},
          {"rotation", transform.Rotation()},
          {"scale", {scale.x, scale.y}},
          {"persistent", object.Scene() == PERSISTENT_SCENE},
          {"children", std::move(children)},
          {"components", std::move(components)}};
}

// Stops at the first unknown key. Checking the whole script up front keeps a typo in a late line
// from surfacing mid-run.
bool HeadlessRunner::CheckScript(const InputScript& script) {
  for (const ScriptLine& line : script.Lines()) {
    for (const auto& item : line.data.items()) {
      const std::string& key = item.key();
      if (InputScript::IsInputKey(key) || key == "query" || commands_.count(key) != 0) continue;
      Emit("error", {{"text", "input line " + std::to_string(line.lineNumber) + ": unknown command \"" + key + "\""}});
      return false;
    }
  }
  return true;
}

// A command receives the whole line, so it can read the other keys too. Queries are only queued
// here, and their value must be a string.
void HeadlessRunner::RunLines(const std::vector<const ScriptLine*>& lines) {
  for (const ScriptLine* line : lines) {
    for (const auto& item : line->data.items()) {
      if (item.key() == "query") pendingQueries_.push_back(item.value().get<std::string>());
      if (auto command = commands_.find(item.key()); command != commands_.end()) command->second(*line);
    }
  }
}

// A path that matches nothing is still answered, with found set to false, and the run goes on.
void HeadlessRunner::Query(const std::string& path) {
  const GameObject* object = engine_.Find(path, true);
  if (object == nullptr) {
    Emit("object", {{"path", path}, {"found", false}});
    return;
  }
  nlohmann::json description = DescribeObject(*object);
  description["path"] = path;
  description["found"] = true;
  Emit("object", std::move(description));
}

// Returns 2 for a rejected request, before any scene is loaded, and 0 after a completed run. Zero
// frames is valid: the scene loads and the summary follows.
int HeadlessRunner::Run(const Options& options) {
  if (options.frames < 0) {
    Emit("error", {{"text", "the frame count must not be negative"}});
    return 2;
  }
  if (options.script && !CheckScript(*options.script)) return 2;
  // An empty scene name selects the first known scene; if there is none, it stays empty and is
  // rejected below.
  const std::string scene =
      options.scene.empty() && !engine_.Scenes().Names().empty() ? engine_.Scenes().Names().front() : options.scene;
  if (scene.empty() || !engine_.Scenes().Contains(scene)) {
    Emit("error", {{"text", "unknown scene \"" + scene + "\""}});
    return 2;
  }
  engine_.LoadSceneNow(scene);
  Emit("scene", {{"name", engine_.ActiveSceneName()}});
  // Frames count from 1, so 3 frames apply the script for 1, 2 and 3.
  for (std::int64_t frame = 1; frame <= options.frames; ++frame) {
    if (options.script) RunLines(options.script->Apply(frame, engine_.Input()));
    // Needs a copy, since the step may switch scenes. Only a changed name is reported, so
    // reloading the same scene emits nothing.
    const std::string before = engine_.ActiveSceneName();
    engine_.RunFrame(options.frameTime);
    if (engine_.ActiveSceneName() != before) Emit("scene", {{"name", engine_.ActiveSceneName()}});
    // Answering after the step shows the state this frame's input led to; the exchange empties the
    // queue for the next frame.
    for (const std::string& path : std::exchange(pendingQueries_, {})) Query(path);
  }
  Emit("summary",
       {{"frames", options.frames}, {"scene", engine_.ActiveSceneName()}, {"objects", engine_.ObjectCount()}});
  return 0;
}

}  // namespace engine
