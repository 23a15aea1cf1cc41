/*
 * Builds the credits window from a fixed table of localization keys. BuildCreditWindow makes the
 * frame and a scroll view, then walks the table and adds a heading, a text block and a spacer for
 * each section through AddRow and a plain element. The texts themselves come from localization, so
 * the code holds only keys, styles and sizes.
 */
#include "game/screens/main/CreditWindow.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"

namespace game {
namespace {

using screens::WindowStyle;

// The credits' sections: localization keys of each heading and of the lines below it.
struct CreditEntry {
  const char* heading;
  const char* lines;
};

// The order here is the order on screen. The array size is spelled out, so a new section needs the
// 7 raised as well.
constexpr std::array<CreditEntry, 7> CREDITS{{
    {"credit_team", "credit_team_lines"},
    {"credit_programming", "credit_programming_lines"},
    {"credit_graphics", "credit_graphics_lines"},
    {"credit_sound", "credit_sound_lines"},
    {"credit_map_design", "credit_map_design_lines"},
    {"credit_font", "credit_font_lines"},
    {"credit_open_source", "credit_open_source_lines"},
}};

// A text row of the scroll list, as tall as its lines.
void AddRow(engine::GameObject& content, const char* name, const char* key, int fontSize, engine::Color color,
            bool bold) {
  // The rows share one anchor and offset, so stacking them is left to the scroll content's layout.
  // The height of 100 is only a start, since the fitter below sizes the row to its text.
  engine::Text* row = engine::ui::CreateText(content, name, {{0.5f, 1.0f}, {}, {1040.0f, 100.0f}}, "", fontSize, color,
                                             engine::TextAnchor::UpperCenter);
  UIHelper::Localize(*row, key);
  row->bold = bold;
  row->lineSpacing = 1.25f;
  row->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit = 1;
}

}  // namespace

engine::GameObject* BuildCreditWindow(engine::GameObject& canvas) {
  engine::GameObject* window = screens::CreateWindow(canvas, "CreditWindow", {1240.0f, 2100.0f});
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, "credits");
  // Closing only deactivates the window, so the same object can be shown again without rebuilding
  // it.
  screens::CreateCloseButton(panel, [window] { window->SetActive(false); });

  engine::ScrollRect* scroll =
      engine::ui::CreateScrollView(panel, "Scroll", {{0.5f, 0.5f}, {0.0f, -90.0f}, {1120.0f, 1780.0f}});
  engine::GameObject& content = engine::ui::ScrollContent(*scroll);
  for (const CreditEntry& entry : CREDITS) {
    AddRow(content, "Heading", entry.heading, WindowStyle::BODY_SIZE, WindowStyle::GOLD_TEXT, true);
    AddRow(content, "Lines", entry.lines, WindowStyle::SMALL_SIZE, engine::Color::White(), false);
    // An empty element separates the sections; its height is also given as a preferred height so
    // that a layout reading LayoutElement keeps the 50 units.
    engine::ui::CreateElement(content, "Gap", {{0.5f, 1.0f}, {}, {1040.0f, 50.0f}})
        ->AddComponent<engine::LayoutElement>()
        ->preferredHeight = 50.0f;
  }
  return window;
}

}  // namespace game
