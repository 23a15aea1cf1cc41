#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/headless/HeadlessHarness.h"

namespace engine {
namespace {

// Notes each hook it receives; optionally adds or removes another module from BeginFrame.
class NotingModule : public EngineModule {
 public:
  NotingModule(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void BeginFrame() override {
    log_.push_back(name_ + ".BeginFrame");
    if (onBeginFrame) onBeginFrame();
  }
  void FixedStep(float) override { log_.push_back(name_ + ".FixedStep"); }
  void Render() override { log_.push_back(name_ + ".Render"); }
  std::function<void()> onBeginFrame;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(ModuleTest, ModulesAddedOrRemovedFromAHookTakePartFromTheNextPassOnly) {
  HeadlessHarness harness;
  Engine& engine = harness.GetEngine();
  std::vector<std::string> log;
  NotingModule first("first", log);
  auto second = std::make_unique<NotingModule>("second", log);
  NotingModule added("added", log);
  engine.AddModule(&first);
  engine.AddModule(second.get());
  // The first module removes (and frees) the second and adds a third while the engine walks
  // its modules.
  first.onBeginFrame = [&] {
    engine.RemoveModule(second.get());
    second.reset();
    engine.AddModule(&added);
    first.onBeginFrame = nullptr;
  };
  harness.GetEngine().RunFrame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"first.BeginFrame", "first.FixedStep", "added.FixedStep", "first.Render",
                                           "added.Render"}));
  engine.RemoveModule(&first);
  engine.RemoveModule(&added);
}

}  // namespace
}  // namespace engine
