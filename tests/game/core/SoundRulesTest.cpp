/*
 * Checks which sounds the game starts and stops, by reading the record list of a silent audio
 * device. Each test begins with the game launched and the list empty, then drives SettingManager
 * and compares the Play, PlayOneShot and Stop entries in order. Music has one current track, held
 * in currentMusic, which must agree with what the music source is doing. Effects go through a
 * second source as one-shots and leave the music alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "tests/game/core/CoreTestFixture.h"

namespace engine {
// GoogleTest uses this to print records when a match fails. It has to be in the namespace of
// Record, where argument-dependent lookup finds it.
inline std::ostream& operator<<(std::ostream& os, const SilentAudioDevice::Record& r) {
  // Indexed by the value of the action, so the order must follow the enumerators of Action.
  static constexpr const char* ACTIONS[] = {"Play", "PlayOneShot", "Stop"};
  return os << ACTIONS[static_cast<int>(r.action)] << ' ' << r.source << " '" << r.clip << "' loop=" << r.loop;
}
}  // namespace engine

namespace game::testing {
namespace {

using Action = engine::SilentAudioDevice::Action;
using Record = engine::SilentAudioDevice::Record;
using MusicSort = SettingManager::MusicSort;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

// The loop flag is not part of the match; a test that cares about it checks it separately.
auto IsRecord(Action action, const std::string& source, const std::string& clip) {
  return AllOf(Field(&Record::action, action), Field(&Record::source, source), Field(&Record::clip, clip));
}

class SoundRulesTest : public CoreTest {
 protected:
  // The two frames let the start finish, and clearing afterwards drops whatever it played, so
  // tests see their own records alone.
  void SetUp() override {
    CoreTest::SetUp();
    Launch();
    H().Step(2);
    H().Audio().ClearRecords();
  }
  const std::vector<Record>& Records() { return H().Audio().Records(); }
  // The value of a MusicSort is its index in BGM; at() throws on an index past the end.
  std::string Track(MusicSort sort) { return M().BGM.at(static_cast<std::size_t>(sort))->path; }
};

TEST_F(SoundRulesTest, TheCurrentTrackIsNotRestartedButAnotherOneStarts) {
  ASSERT_EQ(M().BGM.size(), 4u);
  S().PlayMusic(MusicSort::Main);
  // Must stop the test on failure, because back() on an empty list below would be undefined.
  ASSERT_THAT(Records(), ElementsAre(IsRecord(Action::Play, "MusicSource", Track(MusicSort::Main))));
  EXPECT_TRUE(Records().back().loop);
  EXPECT_EQ(S().currentMusic, MusicSort::Main);

  H().Step();
  S().PlayMusic(MusicSort::Main);
  EXPECT_EQ(Records().size(), 1u) << "Main was restarted";

  S().PlayMusic(MusicSort::Peace);
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_THAT(Records().back(), IsRecord(Action::Play, "MusicSource", Track(MusicSort::Peace)));
  EXPECT_EQ(S().currentMusic, MusicSort::Peace);
  EXPECT_TRUE(S().Music->IsPlaying());
}

// PlayMusic(nullopt) must not leave a track sounding that currentMusic no longer names:
// asking for that same track again would then start it a second time over itself.
TEST_F(SoundRulesTest, NoTrackLeavesNoForgottenTrackPlaying) {
  S().PlayMusic(MusicSort::Main);
  S().PlayMusic(std::nullopt);
  // Either outcome passes, stopping the track or keeping it, as long as currentMusic and the
  // source agree.
  EXPECT_EQ(S().currentMusic.has_value(), S().Music->IsPlaying()) << "currentMusic is empty while a track still plays";

  if (S().Music->IsPlaying()) {
    H().Audio().ClearRecords();
    S().PlayMusic(MusicSort::Main);
    EXPECT_THAT(Records(), IsEmpty()) << "Main was restarted while it was playing";
  }
}

TEST_F(SoundRulesTest, MusicOffStopsItAndPlaysNothingUntilSwitchedBackOnToMain) {
  S().PlayMusic(MusicSort::Peace);
  H().Audio().ClearRecords();

  S().SetMusicOn(false);
  // A stop is recorded with an empty clip name.
  EXPECT_THAT(Records(), ElementsAre(IsRecord(Action::Stop, "MusicSource", "")));
  EXPECT_FALSE(S().currentMusic.has_value());
  EXPECT_FALSE(S().Music->IsPlaying());

  H().Audio().ClearRecords();
  // Requests made while music is off are neither played nor recorded as the current track.
  S().PlayMusic(MusicSort::Dark);
  S().PlayMusic(MusicSort::Main);
  EXPECT_THAT(Records(), IsEmpty());
  EXPECT_FALSE(S().Music->IsPlaying());

  // Peace was playing before the switch, so a start of Main shows that the earlier track is not
  // resumed.
  S().SetMusicOn(true);
  EXPECT_THAT(Records(), ElementsAre(IsRecord(Action::Play, "MusicSource", Track(MusicSort::Main))));
  EXPECT_EQ(S().currentMusic, MusicSort::Main);
  EXPECT_TRUE(S().Music->IsPlaying());
}

TEST_F(SoundRulesTest, MusicSwitchedOffStaysOffAfterARestart) {
  S().SetMusicOn(false);
  Launch();
  // Drops anything recorded during the start, so the check judges the PlayMusic call alone.
  H().Audio().ClearRecords();
  S().PlayMusic(MusicSort::Main);
  EXPECT_THAT(Records(), IsEmpty());
}

TEST_F(SoundRulesTest, TheFourEffectsPlayAsOverlappingOneShotsOverTheMusic) {
  S().PlayMusic(MusicSort::Main);
  H().Audio().ClearRecords();
  const Managers& m = M();

  // Attack comes twice because effects, unlike the current track, must play again when repeated.
  for (const char* name : {"Attack", "Jump", "Slide", "Click", "Attack"}) S().PlaySound(name);
  EXPECT_THAT(Records(), ElementsAre(IsRecord(Action::PlayOneShot, "SoundSource", m.Attack->path),
                                     IsRecord(Action::PlayOneShot, "SoundSource", m.Jump->path),
                                     IsRecord(Action::PlayOneShot, "SoundSource", m.Slide->path),
                                     IsRecord(Action::PlayOneShot, "SoundSource", m.Click->path),
                                     IsRecord(Action::PlayOneShot, "SoundSource", m.Attack->path)));
  EXPECT_TRUE(S().Music->IsPlaying());
  // Four distinct clips, so a mix-up between effects would show above.
  const std::set<std::string> clips{m.Attack->path, m.Jump->path, m.Slide->path, m.Click->path};
  EXPECT_EQ(clips.size(), 4u);
}

TEST_F(SoundRulesTest, OtherNamesAndSoundOffPlayNothing) {
  // Names must match in full: case, a trailing space or extra letters make them unknown, and
  // unknown names are ignored. Sound is still on here, so the silence comes from the names; below,
  // valid names are silent because of the switch.
  for (const char* name : {"attack", "JUMP", "Click ", "", "Main", "Clicked", "Hit"}) S().PlaySound(name);
  EXPECT_THAT(Records(), IsEmpty());

  S().SetSoundOn(false);
  for (const char* name : {"Attack", "Jump", "Slide", "Click"}) S().PlaySound(name);
  EXPECT_THAT(Records(), IsEmpty());
}

}  // namespace
}  // namespace game::testing
