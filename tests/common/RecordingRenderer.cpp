/*
 * Records drawing calls as a flat list instead of painting them, so that a test can check what was
 * drawn, where and in which order. Image, text and fill rectangles are converted to world
 * coordinates by transformRect first, which makes entries from different nodes comparable.
 */
#include "common/RecordingRenderer.h"

#include <algorithm>

namespace testsupport {

// Returns the upright box around the four transformed corners. All four are needed because a
// rotation can make any of them the outermost: a quarter turn taking (x, y) to (-y, x) turns a 10
// x 20 rectangle at the origin into one at (-20, 0) sized 20 x 10.
engine::Rect transformRect(const engine::AffineTransform& t, engine::Rect r) {
    const engine::Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                               t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RecordingRenderer::drawImage(const std::string& path, engine::Rect, engine::Rect dest,
                                  const engine::AffineTransform& toWorld, uint8_t opacity,
                                  engine::Color3B tint, bool, bool) {
    calls.push_back(
        {DrawCall::Kind::Image, path, transformRect(toWorld, dest), opacity, {tint.r, tint.g, tint.b, 255}});
}

void RecordingRenderer::drawText(const std::string& text, const engine::TextStyle& style, engine::Size size,
                                 const engine::AffineTransform& toWorld, uint8_t opacity) {
    calls.push_back({DrawCall::Kind::Text,
                     text,
                     transformRect(toWorld, {0, 0, size.width, size.height}),
                     opacity,
                     {style.color.r, style.color.g, style.color.b, 255}});
}

void RecordingRenderer::fillRect(engine::Rect rect, const engine::AffineTransform& toWorld,
                                 engine::Color4B color) {
    calls.push_back({DrawCall::Kind::Fill, "", transformRect(toWorld, rect), color.a, color});
}

// The rectangle arrives in world coordinates already, so it is stored without a transform.
void RecordingRenderer::pushClip(engine::Rect worldRect) {
    calls.push_back({DrawCall::Kind::PushClip, "", worldRect, 255, {}});
}

void RecordingRenderer::popClip() {
    calls.push_back({DrawCall::Kind::PopClip, "", {}, 255, {}});
}

std::vector<std::string> RecordingRenderer::drawnNames() const {
    std::vector<std::string> out;
    // Fills and clips carry an empty name and are left out.
    for (const auto& c : calls)
        if (c.kind == DrawCall::Kind::Image || c.kind == DrawCall::Kind::Text) out.push_back(c.what);
    return out;
}

}  // namespace testsupport
