/*
 * Assembles the shared loading artwork on a layer and hands back the bar for the caller to
 * animate.
 */
#include "app/LoadingPicture.h"

#include "ui/Layout.h"

namespace app {

engine::ProgressBar* buildLoadingPicture(engine::Layer& layer) {
    ui::addSprite(layer, "Loading_BG.png", ui::viewPoint(320, 568));
    ui::addSprite(layer, "LOADING.png", ui::viewPoint(335, 180));
    ui::addSprite(layer, "Loading_Progress_back.png", ui::viewPoint(320, 295), 10);
    auto* bar = layer.addChild(engine::ProgressBar::create("Loading_Progress.png"), 10);
    bar->setPosition(ui::viewPoint(320, 295));
    // A left-edge midpoint with change along x only makes the bar grow rightwards at full height.
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(0.0f);
    return bar;
}

}  // namespace app
