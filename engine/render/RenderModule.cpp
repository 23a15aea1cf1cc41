/*
 * Keeps the lists of renderables and passes and turns them into one frame: clear, world, passes,
 * end. The world is sorted into a scratch list each frame, while passes are kept sorted as they
 * are added. Both lists hold plain pointers, so whatever registers must remove itself before it is
 * destroyed.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/CameraView.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderModule::RenderModule(Engine& engine) : engine_(engine) {}

void RenderModule::SetTarget(Renderer* renderer) {
  target_ = renderer;
  if (target_ != nullptr) Screen::SetSize(target_->Width(), target_->Height());
}

void RenderModule::AddPass(RenderPass* pass, int order) {
  // Removing first means that adding a pass again moves it instead of drawing it twice. The stable
  // sort keeps passes of equal order as they were added.
  RemovePass(pass);
  passes_.push_back({pass, order});
  std::stable_sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
}

void RenderModule::RemovePass(RenderPass* pass) {
  std::erase_if(passes_, [pass](const Pass& p) { return p.pass == pass; });
}

void RenderModule::Register(Renderable* renderable) {
  if (std::find(renderables_.begin(), renderables_.end(), renderable) == renderables_.end()) {
    renderables_.push_back(renderable);
  }
}

void RenderModule::Unregister(Renderable* renderable) { std::erase(renderables_, renderable); }

void RenderModule::Render() { DrawFrame(); }

void RenderModule::DrawFrame() {
  if (target_ == nullptr) return;
  Renderer& renderer = *target_;
  if (Screen::Width() != renderer.Width() || Screen::Height() != renderer.Height()) {
    Screen::SetSize(renderer.Width(), renderer.Height());
  }
  renderer.BeginFrame(clearColor, true);
  // A main camera that belongs to another engine is ignored; the passes are still drawn.
  if (const Camera* camera = Camera::Main(); camera != nullptr && &camera->GetEngine() == &engine_) {
    const Affine2D worldToScreen = DrawnWorldToScreen(*camera, renderer.Width(), renderer.Height());
    sorted_.clear();
    // The loop below walks this copy, so a Draw that registers or unregisters renderables does not
    // disturb it.
    for (Renderable* renderable : renderables_) sorted_.push_back({renderable, renderable->transform().Position().z});
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
      if (a.renderable->sortingOrder != b.renderable->sortingOrder) {
        return a.renderable->sortingOrder < b.renderable->sortingOrder;
      }
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.renderable->EnableOrder() < b.renderable->EnableOrder();
    });
    for (const Entry& entry : sorted_) {
      // Tested just before each draw, so something disabled by an earlier Draw in this frame is
      // skipped.
      if (entry.renderable->IsActiveAndEnabled()) entry.renderable->Draw(renderer, worldToScreen);
    }
  }
  for (const Pass& pass : passes_) pass.pass->Draw(renderer);
  renderer.EndFrame();
}

}  // namespace engine
