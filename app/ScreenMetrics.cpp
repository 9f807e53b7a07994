/*
 * Turns the surface size into the layout globals by scaling it until one side matches the design,
 * then centring the design along the other side.
 */
#include "app/ScreenMetrics.h"

namespace app {

engine::FitPolicy computeScreenMetrics(engine::Size framePixels) {
    CurscreenSize = framePixels;
    deviceResolutionSize = CurscreenSize;
    designResolutionScale = kDesignWidth / kDesignHeight;
    deviceResolutionScale = deviceResolutionSize.width / deviceResolutionSize.height;

    // Equal proportions take the tall branch: both ratios are the same
    // correctly rounded quotient, so they compare equal.
    const bool tall = designResolutionScale >= deviceResolutionScale;
    if (tall)
        ViewResolutionSize.height = deviceResolutionSize.height * kDesignWidth / deviceResolutionSize.width;
    else
        ViewResolutionSize.width = deviceResolutionSize.width * kDesignHeight / deviceResolutionSize.height;

    screenSize = {kDesignWidth, kDesignHeight};
    if (tall) {
        // A 1080 x 2400 surface gives a view height of 2400 * 640 / 1080 = 1422.2, so the offset
        // is 143.1 and the background scale 1.25.
        GameLayerPositionY = (ViewResolutionSize.height - kDesignHeight) * 0.5f;
        BackgroundScale = ViewResolutionSize.height / kDesignHeight;
        ViewResolutionSize.width = kDesignWidth;
        // The shift is all or nothing: 45 above a view height of 1181, otherwise left as it was.
        if (ViewResolutionSize.height > kDesignHeight + 45.0f) LongdeviceScaleYDiff = 45.0f;
        return engine::FitPolicy::FixedWidth;
    }
    isPad = true;
    // A 1536 x 2048 surface gives a view width of 852, so the offset is 106.
    GameLayerPositionX = (ViewResolutionSize.width - kDesignWidth) * 0.5f;
    BackgroundScale = ViewResolutionSize.width / kDesignWidth;
    ViewResolutionSize.height = kDesignHeight;
    return engine::FitPolicy::FixedHeight;
}

}  // namespace app
