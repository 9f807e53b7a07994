#pragma once
// A Renderer that records what was drawn, in order, with the world-space
// rectangle of each call: for draw-order and layout tests.

#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace testsupport {

struct DrawCall {
    enum class Kind { Image, Text, Fill, PushClip, PopClip } kind;
    std::string what;        // picture path, or the text
    engine::Rect worldRect;  // bounding box of the drawn rectangle in world space
    uint8_t opacity = 255;
    engine::Color4B color;  // fill colour; tint (a = 255) for pictures; text colour for texts
};

class RecordingRenderer : public engine::Renderer {
  public:
    void drawImage(const std::string& path, engine::Rect source, engine::Rect dest,
                   const engine::AffineTransform& toWorld, uint8_t opacity, engine::Color3B tint, bool flipX,
                   bool flipY) override;
    void drawText(const std::string& text, const engine::TextStyle& style, engine::Size size,
                  const engine::AffineTransform& toWorld, uint8_t opacity) override;
    void fillRect(engine::Rect rect, const engine::AffineTransform& toWorld, engine::Color4B color) override;
    void pushClip(engine::Rect worldRect) override;
    void popClip() override;

    std::vector<DrawCall> calls;
    // The `what` of every picture and text call, in drawing order.
    std::vector<std::string> drawnNames() const;
};

// The bounding box of `rect` under `t`.
engine::Rect transformRect(const engine::AffineTransform& t, engine::Rect rect);

}  // namespace testsupport
