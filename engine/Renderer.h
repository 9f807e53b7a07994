#pragma once
// What nodes draw through. The backends implement it (a window renderer, a
// software surface for screenshots, a null renderer that draws nothing, a
// recording renderer for tests). All geometry arrives as a node-to-world
// transform plus a rectangle in the node's own space; world space is the
// visible area in design units, y up.

#include <string>

#include "engine/Geometry.h"
#include "engine/Text.h"

namespace engine {

class Renderer {
  public:
    virtual ~Renderer() = default;
    // The part `source` (in picture pixels, origin bottom left) of the picture at
    // `path`, drawn over the rectangle `dest` of the node's space.
    virtual void drawImage(const std::string& path, Rect source, Rect dest, const AffineTransform& toWorld,
                           uint8_t opacity, Color3B tint, bool flipX, bool flipY) = 0;
    // A text laid out in the box (0,0)-(size) of the node's space.
    virtual void drawText(const std::string& text, const TextStyle& style, Size size,
                          const AffineTransform& toWorld, uint8_t opacity) = 0;
    virtual void fillRect(Rect rect, const AffineTransform& toWorld, Color4B color) = 0;
    // Clipping to world rectangles; nested clips intersect.
    virtual void pushClip(Rect worldRect) = 0;
    virtual void popClip() = 0;

    // Whether the renderer wants to see a scene before it is shown (the next
    // scene of a fade, still covered), to have what it will draw ready by
    // then: pictures decoded, copies scaled, texts set. That drawing comes
    // between beginPreparing() and endPreparing() and shows nothing.
    virtual bool prepares() const { return false; }
    virtual void beginPreparing() {}
    virtual void endPreparing() {}
};

// Draws nothing (headless runs without a screenshot request).
class NullRenderer : public Renderer {
  public:
    void drawImage(const std::string&, Rect, Rect, const AffineTransform&, uint8_t, Color3B, bool,
                   bool) override {}
    void drawText(const std::string&, const TextStyle&, Size, const AffineTransform&, uint8_t) override {}
    void fillRect(Rect, const AffineTransform&, Color4B) override {}
    void pushClip(Rect) override {}
    void popClip() override {}
};

}  // namespace engine
