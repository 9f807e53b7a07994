#pragma once
// Layers: full-screen containers. A Layer's content size is the visible size
// and its anchor (0, 0); a ColorLayer fills its rectangle with a colour.

#include <memory>

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
  public:
    static std::shared_ptr<Layer> create();
    Layer();
    const char* typeName() const override { return "Layer"; }
};

class ColorLayer : public Layer {
  public:
    // Fills (0,0)-(width,height); width/height 0 means the visible size.
    static std::shared_ptr<ColorLayer> create(Color4B color, float width = 0, float height = 0);
    void setFillColor(Color4B c) { fill_ = c; }
    Color4B getFillColor() const { return fill_; }
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    const char* typeName() const override { return "ColorLayer"; }

  private:
    Color4B fill_;
};

}  // namespace engine
