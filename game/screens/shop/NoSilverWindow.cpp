/*
 * Shows and hides the offer of a rewarded video and wires its three buttons. Close and Cancel both
 * hide the window, while WatchAd passes the request to the advertising manager and does not hide
 * it.
 */
#include "game/screens/shop/NoSilverWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/Managers.h"
#include "game/screens/common/WindowTemplate.h"

namespace game {

void NoSilverWindow::Show() { gameObject().SetActive(true); }

void NoSilverWindow::Hide() { gameObject().SetActive(false); }

void NoSilverWindow::WatchAd() {
  Managers* managers = Managers::Instance();
  // Either the managers or their Ad may be absent; the click then does nothing.
  if (managers != nullptr && managers->Ad) managers->Ad->ShowReward();
}

void NoSilverWindow::Awake() {
  screens::OnClick(gameObject(), "Background/Close", [this] { Hide(); });
  screens::OnClick(gameObject(), "Background/WatchAd", [this] { WatchAd(); });
  screens::OnClick(gameObject(), "Background/Cancel", [this] { Hide(); });
}

void NoSilverWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<NoSilverWindow>("NoSilverWindow", [](engine::FieldList<NoSilverWindow>&) {});
}

}  // namespace game
