#pragma once
// How a text is set: the style a Label draws with and the backend measures.

#include <string>

#include "engine/Geometry.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;  // plain TTF file name, found through the resource lookup
    float fontSize = 24.0f;
    Color3B color = Color3B::white();
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset{2.0f, -2.0f};  // design units, y up
    int shadowBlur = 0;
    // (0, 0): the text takes its natural size on one line (newlines break lines).
    // Otherwise the text is wrapped to the width and placed in this box.
    Size dimensions;
    TextHAlign hAlign = TextHAlign::Center;
    TextVAlign vAlign = TextVAlign::Top;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
