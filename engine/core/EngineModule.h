#pragma once

namespace engine {

// A subsystem that hooks into the frame loop (physics, rendering, audio mixing...).
// Modules are called in the order they were added.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void BeginFrame() {}
  // After every component's FixedUpdate of one fixed step; `deltaTime` is game seconds.
  virtual void FixedStep(float /*deltaTime*/) {}
  virtual void Render() {}
  virtual void OnSceneUnloaded() {}
};

}  // namespace engine
