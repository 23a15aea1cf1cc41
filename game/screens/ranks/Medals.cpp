/*
 * Turns a leaderboard position into a medal, and a medal into its picture path or a fallback
 * colour. Show puts the result on a row's image: it hides the image for no medal, otherwise looks
 * the picture up on first use, keeps the answer in found_ and sets sprite and colour together.
 */
#include "game/screens/ranks/Medals.h"

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "game/screens/ranks/ScreenArt.h"

namespace game::screens {
namespace {

engine::Color ColourOf(Medal medal) {
  switch (medal) {
    case Medal::Crown:
      return engine::Color::FromBytes(190, 120, 255);
    case Medal::Gold:
      return engine::Color::FromBytes(240, 195, 60);
    case Medal::Silver:
      return engine::Color::FromBytes(200, 205, 215);
    case Medal::Bronze:
      return engine::Color::FromBytes(200, 125, 70);
    case Medal::Steel:
      return engine::Color::FromBytes(110, 125, 145);
    case Medal::None:
      break;
  }
  return engine::Color::Clear();
}

}  // namespace

// Positions count from 0, so 2 is third place (bronze) and 9 is tenth, the last with steel. Crown
// is not given out here.
Medal MedalSprites::ForPosition(int position) {
  if (position < 0) return Medal::None;
  if (position == 0) return Medal::Gold;
  if (position == 1) return Medal::Silver;
  if (position == 2) return Medal::Bronze;
  if (position <= 9) return Medal::Steel;
  return Medal::None;
}

std::string_view MedalSprites::PathOf(Medal medal) {
  switch (medal) {
    case Medal::Crown:
      return CROWN;
    case Medal::Gold:
      return GOLD;
    case Medal::Silver:
      return SILVER;
    case Medal::Bronze:
      return BRONZE;
    case Medal::Steel:
      return STEEL;
    case Medal::None:
      break;
  }
  return {};
}

void MedalSprites::Show(engine::Image& image, Medal medal) {
  image.gameObject().SetActive(medal != Medal::None);
  if (medal == Medal::None) return;
  // The enum value is the index, so KINDS must grow with Medal: Steel is 5, the last of the 6
  // slots.
  auto& found = found_[static_cast<std::size_t>(medal)];
  // The optional tells "not looked up yet" from "looked up, no picture": a null result is kept too
  // and not searched for again.
  if (!found) found = FindArt(image.GetEngine(), PathOf(medal));
  image.sprite = *found;
  image.preserveAspect = true;
  image.color = *found ? engine::Color::White() : ColourOf(medal);
}

}  // namespace game::screens
