/*
 * Plays short generated WAV files through the SDL mixer device and checks loading, looping,
 * stopping and channel counts. SetUp writes a 0.05 second and a 2 second tone to a scratch folder
 * and opens the device, skipping the test if that fails. A clip has to pass through Load before it
 * is played, and voices are keyed by the AudioSource they were started with. Playback runs in real
 * time, so the tests sleep or poll instead of stepping the harness.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/headless/HeadlessHarness.h"
#include "tests/engine/window/SdlEnvironment.h"
#include "tests/support/ScratchFolder.h"

namespace engine::testing {
namespace {

// Writes a mono 16-bit WAV of a tone, `seconds` long.
void WriteTone(const std::filesystem::path& file, float seconds) {
  const std::uint32_t rate = 22050;
  // The cast drops the fraction: 0.05 seconds at 22050 gives 1102 samples, 2 seconds gives 44100.
  const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  std::ofstream out(file, std::ios::binary);
  // Both helpers write the value's bytes in memory order, which matches WAV's little-endian fields
  // on a little-endian host.
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 36 bytes of headers plus 2 per sample, so 2240
  // for 1102 samples.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The peak of 8000 fits 16 signed bits. Going through int16 first keeps the sign bits of
    // negative samples, so -1 is written as 65535.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * 0.05))));
  }
}

// Polls until `done` holds or two seconds pass.
template <class F>
bool Eventually(F done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more look after the last sleep, so a condition met during it still counts.
  return done();
}

class SdlMixerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseHeadlessSdlDrivers(); }
  void SetUp() override {
    WriteTone(dir / "beep.wav", 0.05f);
    WriteTone(dir / "long.wav", 2.0f);
    std::string error;
    device = SdlMixerAudioDevice::Open(&error);
    if (!device) GTEST_SKIP() << "no sound output even on the dummy driver: " << error;
  }
  // The device goes while the harness, and so the source it played for, is still alive.
  void TearDown() override { device.reset(); }
  AudioClip Clip(const std::string& name) {
    AudioClip clip;
    clip.path = (dir / name).string();
    return clip;
  }
  test_support::ScratchFolder scratch_{"mixer"};
  // Members are initialised in order of declaration: the folder has to come before its path, and
  // the harness before the source made from it.
  const std::filesystem::path dir = scratch_.Path();
  std::unique_ptr<SdlMixerAudioDevice> device;
  HeadlessHarness harness;  // for the sources' objects
  AudioSource* source = harness.GetEngine().CreateObject("Speaker")->AddComponent<AudioSource>();
};

TEST_F(SdlMixerTest, ClipsLoadByPathWithOrWithoutTheirExtension) {
  AudioClip named = Clip("beep.wav");
  ASSERT_TRUE(device->Load(named));
  EXPECT_NEAR(named.length, 0.05f, 0.01f);
  AudioClip bare = Clip("beep");
  EXPECT_TRUE(device->Load(bare));
  AudioClip missing = Clip("nothing");
  EXPECT_FALSE(device->Load(missing));
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(dir / "broken.wav") << "not a sound";
  AudioClip broken = Clip("broken.wav");
  EXPECT_FALSE(device->Load(broken));
}

TEST_F(SdlMixerTest, AVoiceLoopsUntilStoppedAndAShortOneEnds) {
  AudioClip beep = Clip("beep.wav");
  ASSERT_TRUE(device->Load(beep));
  // Looping is what the check after the sleep rests on: played once, the clip would be over after
  // 50 of the 150 milliseconds.
  device->Play(*source, beep, true, 0.5f);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // three times the clip
  EXPECT_TRUE(device->IsPlaying(*source));
  device->Stop(*source);
  EXPECT_FALSE(device->IsPlaying(*source));
  device->Play(*source, beep, false, 1.0f);
  EXPECT_TRUE(Eventually([&] { return !device->IsPlaying(*source); }));
}

TEST_F(SdlMixerTest, OneShotsOverlapWithTheVoiceAndEachOther) {
  AudioClip tone = Clip("long.wav");
  ASSERT_TRUE(device->Load(tone));
  device->Play(*source, tone, true, 1.0f);
  device->PlayOneShot(*source, tone, 1.0f);
  device->PlayOneShot(*source, tone, 1.0f);
  // One voice and two one-shots. The 2 second clip keeps the one-shots running until the last
  // count.
  EXPECT_EQ(device->ChannelsPlaying(), 3);
  // Stopping the voice leaves the one-shots playing.
  device->Stop(*source);
  EXPECT_EQ(device->ChannelsPlaying(), 2);
  EXPECT_FALSE(device->IsPlaying(*source));
}

TEST_F(SdlMixerTest, AFinishedVoiceDoesNotClaimAChannelAnotherSoundTookOver) {
  AudioClip beep = Clip("beep.wav");
  AudioClip tone = Clip("long.wav");
  ASSERT_TRUE(device->Load(beep));
  ASSERT_TRUE(device->Load(tone));
  device->Play(*source, beep, false, 1.0f);
  // The channel must be free before the other source plays, or the two sounds would not compete
  // for it.
  ASSERT_TRUE(Eventually([&] { return !device->IsPlaying(*source); }));
  // The freed channel plays someone else's sound now; the old voice stays finished and
  // stopping it leaves that sound alone.
  auto* other = harness.GetEngine().CreateObject("Other")->AddComponent<AudioSource>();
  device->Play(*other, tone, true, 1.0f);
  EXPECT_FALSE(device->IsPlaying(*source));
  device->Stop(*source);
  EXPECT_TRUE(device->IsPlaying(*other));
}

}  // namespace
}  // namespace engine::testing
