/*
 * Builds the credits window from a fixed table of headings and texts. BuildCreditWindow makes the
 * shared window frame and a scroll view, then appends a gold heading, the white lines and an empty
 * gap to the scrolled content for each entry. The close button only deactivates the window, so it
 * can be shown again without a rebuild.
 */
#include "game/screens/main/CreditWindow.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/common/WindowStyle.h"

namespace game {
namespace {

using screens::WindowStyle;

struct CreditEntry {
  const char* heading;
  const char* lines;
};

// The array size must follow the number of entries: one too many doesn't compile, and one too few
// leaves an entry whose null pointers would reach CreateText.
constexpr std::array<CreditEntry, 7> CREDITS{{
    {"만든 사람들", "도르미 개발팀"},
    {"프로그래밍", "도르미 개발팀\n엔진, 게임, 백엔드 서버, 멀티플레이 서버"},
    {"그래픽", "도르미 개발팀"},
    {"사운드", "도르미 개발팀"},
    {"맵 디자인", "도르미 개발팀\n스토리 스테이지, 튜토리얼, 멀티플레이 맵"},
    {"글꼴", "나눔고딕 (NanumGothic)\n© 2010 NAVER Corporation\nSIL Open Font License 1.1"},
    {"사용한 오픈 소스",
     "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer\n(zlib 라이선스)\nBox2D (MIT 라이선스)\n"
     "nlohmann/json (MIT 라이선스)\ncpp-httplib (MIT 라이선스)\nENet (MIT 라이선스)\n"
     "SQLite (퍼블릭 도메인)\nlibsodium (ISC 라이선스)\nPostgreSQL libpq (PostgreSQL 라이선스)"},
}};

// A text row of the scroll list, as tall as its lines.
void AddRow(engine::GameObject& content, const char* name, const char* text, int fontSize, engine::Color color,
            bool bold) {
  engine::Text* row = engine::ui::CreateText(content, name, {{0.5f, 1.0f}, {}, {1040.0f, 100.0f}}, text, fontSize,
                                             color, engine::TextAnchor::UpperCenter);
  row->bold = bold;
  row->lineSpacing = 1.25f;
  // The fitter takes the height from the text, so the 100 units given above are only a starting
  // value.
  row->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit = 1;
}

}  // namespace

engine::GameObject* BuildCreditWindow(engine::GameObject& canvas) {
  engine::GameObject* window = screens::CreateWindow(canvas, "CreditWindow", {1240.0f, 2100.0f});
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, "크레딧");
  screens::CreateCloseButton(panel, [window] { window->SetActive(false); });

  // Covers 250 to 2030 units below the top of the 2100 high panel, starting 50 units under the
  // title.
  engine::ScrollRect* scroll =
      engine::ui::CreateScrollView(panel, "Scroll", {{0.5f, 0.5f}, {0.0f, -90.0f}, {1120.0f, 1780.0f}});
  engine::GameObject& content = engine::ui::ScrollContent(*scroll);
  for (const CreditEntry& entry : CREDITS) {
    AddRow(content, "Heading", entry.heading, WindowStyle::BODY_SIZE, WindowStyle::GOLD_TEXT, true);
    AddRow(content, "Lines", entry.lines, WindowStyle::SMALL_SIZE, engine::Color::White(), false);
    engine::ui::CreateElement(content, "Gap", {{0.5f, 1.0f}, {}, {1040.0f, 50.0f}})
        ->AddComponent<engine::LayoutElement>()
        ->preferredHeight = 50.0f;
  }
  return window;
}

}  // namespace game
