#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/Color.h"

namespace engine {

class Engine;
class Renderable;
class Renderer;

// Something drawn over the world once per frame (the user interface is one).
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  virtual void Draw(Renderer& renderer) = 0;
};

// Draws each frame in the engine's render phase: the clear colour, the world as the main
// camera sees it, then the passes in their order. Without a target (headless runs) nothing
// is drawn, but everything that registers is still kept track of.
class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Engine& engine);

  // Not owned; null stops drawing. The screen size follows the target's.
  void SetTarget(Renderer* renderer);
  Renderer* Target() const { return target_; }

  Color clearColor = Color::FromBytes(24, 26, 33);

  void AddPass(RenderPass* pass, int order);
  void RemovePass(RenderPass* pass);

  void Register(Renderable* renderable);
  void Unregister(Renderable* renderable);
  std::size_t RenderableCount() const { return renderables_.size(); }
  std::uint64_t NextEnableOrder() { return ++enableCounter_; }

  void Render() override;
  // Draws a frame into the target now (the frame loop uses Render; tools may call this).
  void DrawFrame();

 private:
  struct Pass {
    RenderPass* pass;
    int order;
  };
  Engine& engine_;
  Renderer* target_ = nullptr;
  std::vector<Pass> passes_;
  std::vector<Renderable*> renderables_;
  struct Entry {
    Renderable* renderable;
    float depth;  // world z; farther (larger) is drawn first
  };
  std::vector<Entry> sorted_;
  std::uint64_t enableCounter_ = 0;
};

}  // namespace engine
