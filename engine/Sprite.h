#pragma once
// A picture. The picture is named by its plain file name and found through the
// resource lookup (fullPathForFilename, engine/Services.h); the sprite's content size is the
// picture's size in pixels. A missing picture logs one line and draws nothing
// (content size 0 x 0).

#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite : public Node {
  public:
    static std::shared_ptr<Sprite> create(const std::string& fileName);
    static std::shared_ptr<Sprite> create();  // no picture yet
    Sprite();

    // Changes the picture; the content size follows the new picture.
    void setTexture(const std::string& fileName);
    const std::string& getTextureName() const { return fileName_; }
    // The resolved path of the picture, or "" when it was not found.
    const std::string& getTexturePath() const { return path_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string describe() const override;
    const char* typeName() const override { return "Sprite"; }

  private:
    std::string fileName_;
    std::string path_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
