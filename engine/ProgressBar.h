#pragma once
// A horizontal bar that shows part of a picture. percentage 0..100;
// midpoint (0, 0.5) with change rate (1, 0) fills from the left edge.

#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

class ProgressBar : public Node {
  public:
    static std::shared_ptr<ProgressBar> create(const std::string& fileName);
    ProgressBar();

    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    Vec2 getBarChangeRate() const { return changeRate_; }
    const std::string& getTextureName() const { return fileName_; }
    // The drawn part of the picture in content units (for tests and the renderer).
    Rect visibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string describe() const override;
    const char* typeName() const override { return "ProgressBar"; }

  private:
    std::string fileName_;
    std::string path_;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.0f, 0.5f};
    Vec2 changeRate_{1.0f, 0.0f};
};

}  // namespace engine
