/*
 * Turns two child objects on and off in an endless timed loop. Awake fills whichever references
 * are still empty from their paths, and Start then launches the routine that uses them. A part
 * that cannot be found is logged on waking and skipped afterwards, so the timing runs on without
 * it.
 */
#include "game/matches/SuddenBlock.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {
namespace {

void SetShown(engine::GameObject* part, bool shown) {
  if (part != nullptr) part->SetActive(shown);
}

}  // namespace

engine::Ref<engine::GameObject> SuddenBlock::FindPart(const std::string& path) const {
  engine::Transform* found = path.empty() ? nullptr : transform().Find(path);
  if (found == nullptr) {
    engine::Log::Error("SuddenBlock on '" + gameObject().Name() + "': no child '" + path + "'");
    return {};
  }
  return &found->gameObject();
}

void SuddenBlock::Awake() {
  // A reference that is already set wins over its path, which is then neither looked up nor
  // reported.
  if (!Background) Background = FindPart(BackgroundPath);
  if (!Block) Block = FindPart(BlockPath);
}

void SuddenBlock::Start() { StartRoutine(Cycle()); }

engine::Routine SuddenBlock::Cycle() {
  // One pass lasts 1 + 1 + 2 = 4 seconds. The loop has no exit of its own, so the waits are what
  // hand control back to the engine.
  while (true) {
    SetShown(Background.Get(), false);
    SetShown(Block.Get(), false);
    co_await engine::WaitForSeconds{HIDDEN_TIME};
    SetShown(Background.Get(), true);
    co_await engine::WaitForSeconds{WARNING_TIME};
    SetShown(Background.Get(), false);
    SetShown(Block.Get(), true);
    co_await engine::WaitForSeconds{BLOCK_TIME};
  }
}

void SuddenBlock::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuddenBlock>("SuddenBlock", [](engine::FieldList<SuddenBlock>& fields) {
    fields.Add("BackgroundPath", &SuddenBlock::BackgroundPath).Add("BlockPath", &SuddenBlock::BlockPath);
  });
}

}  // namespace game
