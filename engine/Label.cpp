/*
 * Keeps the requested text style in style_ and a ready-to-use copy in resolved_, whose font name
 * is replaced by the path found for it. Setters that can change the size go through relayout(),
 * which rebuilds that copy and the content size; draw() then passes the copy to the renderer.
 */
#include "engine/Label.h"

#include <cstdio>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Services.h"

namespace engine {

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                            float fontSize, Size dimensions, TextHAlign hAlign,
                                            TextVAlign vAlign) {
    auto l = std::make_shared<Label>();
    l->text_ = text;
    l->style_.fontFile = fontFile;
    l->style_.fontSize = fontSize;
    l->style_.dimensions = dimensions;
    l->style_.hAlign = hAlign;
    l->style_.vAlign = vAlign;
    l->relayout();
    return l;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Colour leaves the measured size alone, so no relayout is needed.
void Label::setTextColor(Color3B c) {
    style_.color = c;
    resolved_.color = c;
}

void Label::enableShadow(Color4B color, Vec2 offset, int blur) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = offset;
    style_.shadowBlur = blur;
    relayout();
}

void Label::disableShadow() {
    style_.shadow = false;
    relayout();
}

void Label::setDimensions(Size d) {
    style_.dimensions = d;
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    style_.hAlign = h;
    style_.vAlign = v;
    relayout();
}

void Label::setFontSize(float size) {
    style_.fontSize = size;
    relayout();
}

// The font path is looked up only when the name changes, so a missing font is logged once, not at
// every layout. Measuring needs the Director's backend.
void Label::relayout() {
    if (fontName_ != style_.fontFile) {
        fontName_ = style_.fontFile;
        fontPath_ = fontName_.empty() ? std::string() : fullPathForFilename(fontName_);
        if (!fontName_.empty() && fontPath_.empty()) log("Label: font \"%s\" not found", fontName_.c_str());
    }
    resolved_ = style_;
    resolved_.fontFile = fontPath_;
    Size natural;
    if (!text_.empty() && !resolved_.fontFile.empty())
        natural = Director::getInstance().getBackend().measureText(text_, resolved_);
    // Each axis is settled on its own: dimensions of 200 by 0 give width 200 and the measured
    // height.
    const Size dims = style_.dimensions;
    setContentSize(
        {dims.width > 0 ? dims.width : natural.width, dims.height > 0 ? dims.height : natural.height});
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (text_.empty() || resolved_.fontFile.empty()) return;
    // Starts from style_.color, not resolved_.color, so the tint doesn't compound from frame to
    // frame. Base 200 with tint 128 gives 200 * 128 / 255 = 100.
    const Color3B tint = getColor();
    const Color3B base = style_.color;
    resolved_.color = {static_cast<uint8_t>(base.r * tint.r / 255),
                       static_cast<uint8_t>(base.g * tint.g / 255),
                       static_cast<uint8_t>(base.b * tint.b / 255)};
    renderer.drawText(text_, resolved_, getContentSize(), toWorld, getOpacity());
}

std::string Label::describe() const {
    return Node::describe() + " text=\"" + text_ + "\"";
}

}  // namespace engine
