#pragma once

#include <memory>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ComponentRegistry;
class Texture;

// A text label in its rectangle: wrapped at the rectangle's width, placed by `alignment`,
// and with rich-text tags read unless `richText` is off. `fontSize` is in canvas units; the
// text is shaped and drawn at the canvas's pixel size, so Hangul and every other script come
// out sharp. Text from players goes in through SetLiteral, which shows it as written.
class Text : public Graphic {
 public:
  std::string text;
  std::string font{"NanumGothic"};
  int fontSize = 40;  // canvas units
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1.0f;
  bool wrap = true;

  // Shows `literal` exactly, tags and all.
  void SetLiteral(std::string literal);
  // The size the text needs, in canvas units: unwrapped width, and the height at the
  // current width (when wrapping).
  Vec2 PreferredSize(float pixelScale);
  // The layout last drawn (pixels), for things placed after the text (a caret).
  const TextLayout& LastLayout() const { return layout_; }
  float LastPixelScale() const { return drawnScale_; }

  void DrawGraphic(UIDrawContext& context) override;

  static void Register(ComponentRegistry& registry);

 private:
  std::vector<TextRun> Runs() const;
  TextLayoutSettings Settings(float pixelScale, float width, float height) const;

  struct Key {
    std::string text;
    std::string font;
    int fontSize = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 0.0f;
    bool wrap = true;
    float width = 0.0f, height = 0.0f, pixelScale = 0.0f;
    Color color;
    bool operator==(const Key&) const = default;
  };
  Key MakeKey(float width, float height, float pixelScale) const;

  Key drawnKey_;
  TextLayout layout_;
  TextImage image_;
  std::shared_ptr<const Texture> texture_;
  float drawnScale_ = 1.0f;
  Key preferredKey_;
  Vec2 preferred_;
};

}  // namespace engine
