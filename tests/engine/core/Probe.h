#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/headless/HeadlessHarness.h"

namespace engine::testing {

// Records every lifecycle callback as "<object>:<callback>" and can run a hook in each.
class Probe : public Component {
 public:
  using Hook = std::function<void(Probe&)>;

  explicit Probe(std::vector<std::string>* log) : log_(log) {}

  Hook onAwake, onStart, onUpdate, onFixedUpdate, onLateUpdate, onDestroy;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", {}); }
  void Start() override { Note("Start", onStart); }
  void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", {}); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* what, const Hook& hook) {
    log_->push_back(gameObject().Name() + ":" + what);
    if (hook) hook(*this);
  }
  std::vector<std::string>* log_;
};

// Frames of exactly one fixed step (0.02 s) keep expected callback sequences short.
inline HeadlessHarness::Options OneStepFrames() {
  HeadlessHarness::Options options;
  options.frameTime = 0.02f;
  return options;
}

// A one-step-per-frame engine whose probes all write into one log.
class ProbeTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the harness, whose shutdown still logs
  HeadlessHarness harness{OneStepFrames()};
  Engine& engine = harness.GetEngine();

  Probe* Make(const std::string& name, Transform* parent = nullptr) {
    return engine.CreateObject(name, parent)->AddComponent<Probe>(&log);
  }
};

// The entries of `log` that start with "<name>:".
inline std::vector<std::string> For(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& entry : log) {
    if (entry.rfind(name + ":", 0) == 0) found.push_back(entry.substr(name.size() + 1));
  }
  return found;
}

}  // namespace engine::testing
