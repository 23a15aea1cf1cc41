/*
 * Gives the shared window colours their values, as red, green, blue and, where a fourth number
 * stands, alpha bytes from 0 to 255. DIM's alpha of 150 makes the veil about 59 percent opaque.
 */
#include "game/screens/common/WindowStyle.h"

namespace game::screens {

using engine::Color;

const Color WindowStyle::DIM = Color::FromBytes(0, 0, 0, 150);
const Color WindowStyle::PANEL = Color::FromBytes(24, 30, 48, 240);
const Color WindowStyle::TILE = Color::FromBytes(44, 54, 82, 235);
const Color WindowStyle::BUTTON = Color::FromBytes(70, 110, 200);
const Color WindowStyle::CONFIRM = Color::FromBytes(60, 150, 90);
const Color WindowStyle::CANCEL = Color::FromBytes(120, 80, 80);
const Color WindowStyle::GOLD_TEXT = Color::FromBytes(255, 210, 80);
const Color WindowStyle::MUTED_TEXT = Color::FromBytes(200, 210, 230);

}  // namespace game::screens
