#pragma once
// A line or box of text in a TTF font. The content size comes from the font's
// real metrics (measured by the backend): the natural size of the text, or the
// dimensions when they are set (a zero height takes the wrapped text's height).
// getStyle() keeps the plain font file name; the node colour (setColor)
// tints the text colour when drawn.

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Text.h"

namespace engine {

class Label : public Node {
  public:
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float fontSize, Size dimensions = Size(),
                                                TextHAlign hAlign = TextHAlign::Left,
                                                TextVAlign vAlign = TextVAlign::Top);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(Color3B c);
    Color3B getTextColor() const { return style_.color; }
    void enableShadow(Color4B color, Vec2 offset, int blur);
    void disableShadow();
    void setDimensions(Size d);
    void setAlignment(TextHAlign h, TextVAlign v);
    void setFontSize(float size);
    const TextStyle& getStyle() const { return style_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string describe() const override;
    const char* typeName() const override { return "Label"; }

  private:
    void relayout();
    std::string text_;
    TextStyle style_;       // as asked for: the plain font file name
    TextStyle resolved_;    // what the backend measures and draws: the font's full path
    std::string fontName_;  // the plain name fontPath_ was looked up for
    std::string fontPath_;
};

}  // namespace engine
