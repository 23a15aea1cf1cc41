/*
 * Checks how an AudioSource starts, ends and stops its sounds on a headless engine whose silent
 * device records the actions it is given. A new harness and one source on an object named
 * "speaker" serve each test, which sets the clip and loop flag, calls the source and then reads
 * IsPlaying or the device's records. Playback time is moved on by stepping the harness.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/headless/HeadlessHarness.h"

namespace engine {
namespace {

using Action = SilentAudioDevice::Action;

class AudioSourceTest : public ::testing::Test {
 protected:
  HeadlessHarness harness;
  // Must stay below harness: members are initialised in declaration order, and this initialiser
  // uses the engine inside it.
  AudioSource* source = harness.GetEngine().CreateObject("speaker")->AddComponent<AudioSource>();

  static std::shared_ptr<AudioClip> Clip(const std::string& path, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->length = length;
    return clip;
  }
};

TEST_F(AudioSourceTest, LoopingVoicePlaysUntilStoppedAndAOneShotEndsWithItsClip) {
  source->clip = Clip("Audio/Music/Main", 2.0f);
  source->loop = true;
  source->Play();
  // Five seconds is two and a half passes of the 2 s clip, so a voice that ended with its clip
  // would be silent by now.
  harness.StepSeconds(5.0f);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());

  source->loop = false;
  source->Play();
  harness.StepSeconds(1.0f);
  EXPECT_TRUE(source->IsPlaying());
  // 1.0 + 1.5 = 2.5 s lies past the 2 s clip, while the check before it was still inside.
  harness.StepSeconds(1.5f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheVoice) {
  source->clip = Clip("Audio/Music/Main", 0.0f);
  source->loop = true;
  source->Play();
  source->PlayOneShot(Clip("Audio/Sounds/Jump", 0.3f));
  source->PlayOneShot(Clip("Audio/Sounds/Jump", 0.3f));
  EXPECT_TRUE(source->IsPlaying());
  const auto& records = harness.Audio().Records();
  // Stops the test early when there are too few records, as size() - 3 is unsigned and would wrap
  // to a huge index.
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records[records.size() - 3].action, Action::Play);
  EXPECT_TRUE(records[records.size() - 3].loop);
  EXPECT_EQ(records[records.size() - 2].action, Action::PlayOneShot);
  EXPECT_EQ(records.back().clip, "Audio/Sounds/Jump");
  EXPECT_EQ(records.back().source, "speaker");
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheVoice) {
  source->clip = Clip("Audio/Music/Dark", 0.0f);
  source->loop = true;
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(harness.Audio().Records().back().action, Action::Stop);

  source->gameObject().SetActive(true);
  source->Play();
  // This second Play follows the earlier Stop record, so the last check needs a new Stop, which
  // arrives with the step that carries out the destruction.
  Destroy(&source->gameObject());
  harness.Step(1);
  EXPECT_EQ(harness.Audio().Records().back().action, Action::Stop);
}

TEST_F(AudioSourceTest, PlayWithoutAClipPlaysNothing) {
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(harness.Audio().Records().empty());
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace engine
