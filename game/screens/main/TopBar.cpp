/*
 * Shows the player's level, experience, name and currencies in the bar at the top of the main
 * screen. Awake finds the parts, puts in signed-out placeholders and subscribes to the user event;
 * from then on UpdateUser copies the backend's values into whichever parts were found. A click on
 * the name starts the sign-in.
 */
#include "game/screens/main/TopBar.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendFormulas.h"
#include "game/core/GameEvent.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "platform/localization/Localization.h"

namespace game {

void TopBar::Awake() {
  engine::GameObject& bar = gameObject();
  Level = screens::PartOf<engine::Text>(bar, "LevelBadge/Level");
  Name = screens::PartOf<engine::Text>(bar, "NameButton/Text");
  Scrollbar = screens::PartOf<engine::Image>(bar, "LevelBar/Scrollbar");
  EXP = screens::PartOf<engine::Text>(bar, "LevelBar/EXP");
  Gold = screens::PartOf<engine::Text>(bar, "Gold");
  Silver = screens::PartOf<engine::Text>(bar, "Silver");
  if (engine::Text* text = Name.Get()) text->text = platform::Localization::Get(SIGN_IN);
  if (engine::Text* text = EXP.Get()) text->text = "0 / " + std::to_string(GetRequiredEXP(1));
  screens::OnClick(bar, "NameButton", [this] { TryLogin(); });
  userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [this] { UpdateUser(); });
}

// A player already signed in may have been announced before this bar subscribed, so the values are
// fetched once here; otherwise Awake's placeholders stay.
void TopBar::Start() {
  if (IBackendManager* backend = Managers::CurrentBackend(); backend != nullptr && backend->IsLogin()) UpdateUser();
}

void TopBar::OnDestroy() { userUpdated_.Reset(); }

void TopBar::TryLogin() {
  IBackendManager* backend = Managers::CurrentBackend();
  // For a signed-in player a click on the name does nothing.
  if (backend != nullptr && !backend->IsLogin()) backend->Login();
}

void TopBar::UpdateUser() {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  const std::int32_t level = backend->Level();
  const std::int32_t exp = backend->EXP();
  if (engine::Text* text = Level.Get()) text->text = std::to_string(level);
  if (engine::Text* text = EXP.Get()) text->text = std::to_string(exp) + " / " + std::to_string(GetRequiredEXP(level));
  if (engine::Image* bar = Scrollbar.Get()) bar->SetFillAmount(Progress(exp, level));
  ShowName(backend->IsLogin() ? backend->UserName() : platform::Localization::Get(SIGN_IN));
  if (engine::Text* text = Gold.Get()) text->text = std::to_string(backend->Gold());
  if (engine::Text* text = Silver.Get()) text->text = std::to_string(backend->Silver());
}

void TopBar::ShowName(const std::string& name) {
  engine::Text* text = Name.Get();
  if (text == nullptr) return;
  // A player's name is shown as written, on one line, made smaller when it is too long.
  text->SetLiteral(name);
  // Back to full size before measuring, or a name shrunk earlier would be measured at its reduced
  // size.
  text->fontSize = NAME_SIZE;
  const float width = text->PreferredSize(1.0f).x;
  if (width > nameWidth) {
    // Scales the size by the overshoot: a name twice as wide as nameWidth gets half of NAME_SIZE.
    // The cast rounds down, and at MIN_NAME_SIZE shrinking stops, so a very long name can still be
    // too wide.
    text->fontSize = std::max(MIN_NAME_SIZE, static_cast<int>(static_cast<float>(NAME_SIZE) * nameWidth / width));
  }
}

std::int32_t TopBar::GetRequiredEXP(std::int32_t level) { return level <= 0 ? 0 : BackendFormulas::RequiredExp(level); }

// Experience is a running total, so the bar shows the share of the current level's span. If the
// previous level required 100 and this one 300, 150 gives (150 - 100) / 200 = 0.25. Level 1 starts
// from 0. An empty span, as for level 0 or below, gives 0 instead of a division by zero.
float TopBar::Progress(std::int32_t exp, std::int32_t level) {
  const float from = static_cast<float>(GetRequiredEXP(level - 1));
  const float to = static_cast<float>(GetRequiredEXP(level));
  if (!(to > from)) return 0.0f;
  return std::clamp((static_cast<float>(exp) - from) / (to - from), 0.0f, 1.0f);
}

void TopBar::Register(engine::ComponentRegistry& registry) { registry.Register<TopBar>("TopBar"); }

}  // namespace game
