#pragma once

#include <string>

#include "game/level_objects/FailedObserver.h"
#include "tests/game/matches/online/MatchFixture.h"

namespace game::testing {

// Survival matches on the match fixture: the rooms, the start, and deaths made by reporting a
// client's own ninja to the failure observer, as a deadly contact does.
template <class Base>
class SurvivalMatch : public Base {
 protected:
  using Client = MatchTest::Client;
  static constexpr RoomSetup SOLO{.mode = 1};
  static constexpr RoomSetup TEAM{.mode = 1, .team = true};

  // Loads the survival scene and steps until the start line is open. `calm`: the master sets
  // off no sudden attacks, so only the test's failures count as deaths.
  void Start(Client& master, bool calm = true) {
    this->Load(master, SceneNames::SURVIVAL_NORMAL);
    if (calm) this->room.Run(master, [&master] { master.Survival().suddenAttacks.clear(); });
    ASSERT_TRUE(this->room.StepUntil([&] { return this->AllOf([](Client& c) { return c.M().IsGameStarted(); }); }))
        << "the start line did not open";
  }

  // `of`'s "death" as `viewer` sees it.
  static std::int32_t Deaths(const Client& viewer, const Client& of) {
    const mp::Player* player = viewer.S().CurrentRoom()->GetPlayer(of.S().LocalPlayer()->ActorNumber());
    return player != nullptr ? SurvivalNormalManager::GetDeath(*player) : -1;
  }

  // Reports `ninja` to `reporter`'s failure observer.
  void Fail(Client& reporter, Ninja* ninja) {
    ASSERT_NE(ninja, nullptr);
    this->room.Run(reporter, [ninja] { FailedObserver::GameFailed(ninja); });
  }

  // One death of `client`'s ninja: every client sees it counted, and the grace period after
  // the respawn is over (or the ninja is gone, eliminated).
  void Die(Client& client) {
    const std::int32_t before = Deaths(client, client);
    Fail(client, client.M().ninja.Get());
    ASSERT_TRUE(this->room.StepUntil([&] {
      return this->AllOf([&](Client& viewer) { return Deaths(viewer, client) == before + 1; });
    })) << client.Nick()
        << "'s death did not reach everybody";
    ASSERT_TRUE(this->room.StepUntil([&] {
      const Ninja* own = client.M().ninja.Get();
      return own == nullptr || !own->IsInvincibility();
    }));
  }
  void Die(Client& client, int times) {
    for (int i = 0; i < times; ++i) Die(client);
  }

  // Steps through the rest of the play clock until every client has ended the match.
  void UntilTheEnd() {
    ASSERT_TRUE(
        this->room.StepUntil([&] { return this->AllOf([](Client& c) { return c.M().gameState == State::End; }); },
                             test_support::ClientRoom::Frames(SurvivalNormalManager::SURVIVAL_PLAY_TIME + 5.0f)))
        << "the match did not end";
  }
};

}  // namespace game::testing
