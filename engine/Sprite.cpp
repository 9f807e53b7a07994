/*
 * Resolves a picture when its name is set, then draws from the stored path without another lookup.
 * An empty path_ is the shared sign that there is nothing to draw: setTexture fills it only after
 * both the lookup and the size query succeed, and draw and describe test it.
 */
#include "engine/Sprite.h"

#include <cstdio>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Services.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(const std::string& fileName) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(fileName);
    return s;
}

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(const std::string& fileName) {
    fileName_ = fileName;
    // Cleared before the lookup, so a failed change drops the old picture instead of keeping it;
    // the size likewise falls back to 0 x 0.
    path_.clear();
    Size size;
    if (!fileName.empty()) {
        const std::string path = fullPathForFilename(fileName);
        if (path.empty()) {
            log("Sprite: picture \"%s\" not found", fileName.c_str());
        } else if (auto s = Director::getInstance().getBackend().imageSize(path)) {
            path_ = path;
            size = *s;
            Director::getInstance().getBackend().prefetchImage(path);
        } else {
            log("Sprite: \"%s\" is not a readable picture", path.c_str());
        }
    }
    setContentSize(size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (path_.empty()) return;
    const Size s = getContentSize();
    const Rect r(0, 0, s.width, s.height);
    renderer.drawImage(path_, r, r, toWorld, getOpacity(), getColor(), flipX_, flipY_);
}

std::string Sprite::describe() const {
    // No name gives "picture=-"; an unresolved "a.png" gives "picture=a.png (missing)".
    return Node::describe() + " picture=" + (fileName_.empty() ? std::string("-") : fileName_) +
           (path_.empty() && !fileName_.empty() ? " (missing)" : "");
}

}  // namespace engine
