/*
 * Offers a shared picture to the browser as a PNG download, tells the player the outcome and
 * reports the share as finished either way.
 */
#include "program/web/WebHost.h"

#include "engine/Services.h"
#include "host/HostCallbacks.h"
#include "platform/web/WebPlatform.h"

namespace program {

void WebHost::sharePhoto(const std::string& path) {
    if (platform::web::offerDownload(path, "Quillimar.png", "image/png"))
        engine::messageBox("Picture saved", "Your picture is downloading as Quillimar.png.");
    else
        engine::messageBox("Picture not saved", "The browser did not take the picture.");
    host::saveShareCallback();
}

}  // namespace program
