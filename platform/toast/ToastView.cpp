/*
 * Draws the entries of a ToastStack as a column of bands at the bottom centre of a canvas that
 * outlives scene changes. Show and Update both change the stack and then call Layout, which works
 * out text, opacity and position afresh from the visible entries. Between calls only the pool of
 * bands is kept.
 */
#include "platform/toast/ToastView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace platform {
namespace {

constexpr float BAND_WIDTH = 1200.0f;  // canvas units
constexpr float BAND_PADDING = 36.0f;  // canvas units
constexpr float BAND_SPACING = 24.0f;  // canvas units
constexpr int FONT_SIZE = 46;          // canvas units

}  // namespace

ToastView* ToastView::Create(engine::Engine& engine) {
  engine::Canvas* canvas = engine::ui::CreateCanvas(engine, "ToastCanvas", SORTING_ORDER);
  engine.DontDestroyOnLoad(&canvas->gameObject());
  return canvas->gameObject().AddComponent<ToastView>();
}

void ToastView::Awake() { Toast::SetView(this); }

void ToastView::OnDestroy() { Toast::SetView(nullptr); }

void ToastView::Show(const std::string& message, float seconds) {
  stack_.Push(message, seconds);
  Layout();
}

void ToastView::Update() {
  stack_.Advance(engine::Time::UnscaledDeltaTime());
  Layout();
}

void ToastView::Layout() {
  const auto& visible = stack_.Visible();
  // One band per visible toast, made on demand and kept for reuse.
  while (bands_.size() < visible.size()) {
    // The height of 100 is provisional; the loop below sizes the band to its text.
    engine::Image* band = engine::ui::CreateImage(gameObject(), "Toast", {{0.5f, 0.0f}, {}, {BAND_WIDTH, 100.0f}},
                                                  engine::Color::FromBytes(20, 20, 24, 215));
    band->raycastTarget = false;
    engine::Text* label = engine::ui::CreateText(band->gameObject(), "Message", {}, "", FONT_SIZE);
    auto* labelRect = label->GetComponent<engine::RectTransform>();
    labelRect->Stretch();
    // Relative to the stretched size, this leaves 1200 - 72 = 1128 units for the text.
    labelRect->sizeDelta = {-2.0f * BAND_PADDING, 0.0f};
    bands_.emplace_back(&band->gameObject());
  }
  // Bands fill from the bottom up: with three toasts, band 0 takes visible[2] and band 2 takes
  // visible[0].
  float y = BOTTOM;
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    engine::GameObject* band = bands_[i].Get();
    if (band == nullptr) continue;
    const bool used = i < visible.size();
    band->SetActive(used);
    if (!used) continue;
    // The newest toast is lowest.
    const ToastStack::Entry& entry = visible[visible.size() - 1 - i];
    auto* label = band->transform().Find("Message")->gameObject().GetComponent<engine::Text>();
    label->SetLiteral(entry.message);
    // Full opacity until the last 0.3 seconds; with 0.15 left it is 0.5, and the band's alpha
    // becomes 0.425.
    const float opacity = std::clamp(entry.remaining / FADE_SECONDS, 0.0f, 1.0f);
    label->color.a = opacity;
    band->GetComponent<engine::Image>()->color.a = 0.85f * opacity;
    const float lineHeight = static_cast<float>(FONT_SIZE) * 1.25f;
    // Measured after the text is set, since the height depends on this entry's message.
    const float textHeight = label->PreferredSize(GetComponent<engine::Canvas>()->ScaleFactor()).y;
    // One line gives at least 57.5 + 72 = 129.5 units, so the next band starts at 260 + 129.5 + 24
    // = 413.5.
    const float height = std::max(lineHeight, textHeight) + 2.0f * BAND_PADDING;
    auto* rect = band->GetComponent<engine::RectTransform>();
    // With the pivot on the bottom edge, y is where the band starts and taller text grows upwards.
    rect->pivot = {0.5f, 0.0f};
    rect->Place({0.5f, 0.0f}, {0.0f, y}, {BAND_WIDTH, height});
    y += height + BAND_SPACING;
  }
}

}  // namespace platform
