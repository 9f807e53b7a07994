/*
 * Shows a picture in part, according to a percentage. create() resolves the name and takes the
 * content size from the picture; when either step fails it logs, and the bar still comes back,
 * with an empty path_ that makes draw() do nothing. Otherwise draw() asks visibleRect() for the
 * shown part on each call, so changes to percentage, midpoint or change rate need no further
 * update.
 */
#include "engine/ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Services.h"

namespace engine {

std::shared_ptr<ProgressBar> ProgressBar::create(const std::string& fileName) {
    auto bar = std::make_shared<ProgressBar>();
    bar->fileName_ = fileName;
    Size size;
    const std::string path = fullPathForFilename(fileName);
    if (path.empty()) {
        log("ProgressBar: picture \"%s\" not found", fileName.c_str());
    } else if (auto s = Director::getInstance().getBackend().imageSize(path)) {
        bar->path_ = path;
        size = *s;
    } else {
        log("ProgressBar: \"%s\" is not a readable picture", path.c_str());
    }
    bar->setContentSize(size);
    return bar;
}

ProgressBar::ProgressBar() {
    setAnchorPoint({0.5f, 0.5f});
}

void ProgressBar::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressBar::visibleRect() const {
    // The shown part grows from the midpoint along the axes the change rate
    // selects, pushed back inside the picture where it would leave it.
    const float alpha = percentage_ / 100.0f;
    // An axis with change rate 0 gets half = 0.5, its full extent, whatever the percentage. At 25
    // percent with midpoint (0, 0.5) and rate (1, 0), x spans -0.125 to 0.125, and the shift moves
    // it to 0 to 0.25.
    const Vec2 half((1.0f - changeRate_.x + alpha * changeRate_.x) * 0.5f,
                    (1.0f - changeRate_.y + alpha * changeRate_.y) * 0.5f);
    Vec2 lo = midpoint_ - half;
    Vec2 hi = midpoint_ + half;
    Vec2 shift;
    if (hi.x > 1.0f) shift.x = 1.0f - hi.x;
    if (lo.x < 0.0f) shift.x = -lo.x;
    if (hi.y > 1.0f) shift.y = 1.0f - hi.y;
    if (lo.y < 0.0f) shift.y = -lo.y;
    lo += shift;
    hi += shift;
    const Size s = getContentSize();
    return {lo.x * s.width, lo.y * s.height, (hi.x - lo.x) * s.width, (hi.y - lo.y) * s.height};
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (path_.empty()) return;
    const Rect r = visibleRect();
    if (r.size.width <= 0.0f || r.size.height <= 0.0f) return;
    // One rectangle serves as source and destination because create() made the content size equal
    // the picture size.
    renderer.drawImage(path_, r, r, toWorld, getOpacity(), getColor(), false, false);
}

std::string ProgressBar::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, " percent=%g", percentage_);
    return Node::describe() + " picture=" + fileName_ + buf;
}

}  // namespace engine
