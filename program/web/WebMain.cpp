// quillimar in a web browser: the same game on the same SDL window as the
// desktop, with the page's animation frames as its main loop and the save
// in the browser's IndexedDB (see platform/web/WebPlatform.h).

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Assets.h"
#include "app/GameApplication.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/LevelData.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/web/WebPlatform.h"
#include "program/Game.h"
#include "program/web/WebHost.h"

int main() {
    namespace web = platform::web;
    engine::setWritablePath(web::kSaveFolder);
    // Settings as the desktop reads them, from a quillimar.conf beside the save.
    engine::Settings& settings = engine::Settings::getInstance();
    settings.loadFile(engine::getWritablePath() + engine::Settings::kFileName);
    // The page's "?ad-server=URL" is the desktop's --ad-server.
    if (const std::string server = web::pageOption("ad-server"); !server.empty())
        settings.set("ads.server", server);
    app::installAssetSearchPaths(web::kAssetsFolder);
    // The level data first: a bad file stops the game before the save is opened.
    if (std::string why; !game::loadLevelInfo(&why)) {
        engine::log("quillimar: %s", why.c_str());
        web::showFatal("Quillimar cannot start: " + why);
        return 1;
    }
    // The browser has neither threads nor the shared memory a write-ahead
    // log needs; each flush that writes is copied to IndexedDB.
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.setJournal(engine::KeyValueStore::Journal::Rollback);
    store.setFlushListener(web::requestSaveSync);
    program::openGameStore(web::kSaveFolder);

    platform::WindowConfig config;
    const GameApplication::SurfaceAttributes bits = GameApplication::surfaceAttributes();
    config.redBits = bits.redBits;
    config.greenBits = bits.greenBits;
    config.blueBits = bits.blueBits;
    config.alphaBits = bits.alphaBits;
    config.depthBits = bits.depthBits;
    config.stencilBits = bits.stencilBits;
    config.screen = web::frameSizeForCanvas();
    // The page's canvas is the display.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    std::string why;
    // Kept for the life of the page: main() returns while the loop goes on.
    static std::unique_ptr<platform::SdlWindow> window;
    window = platform::SdlWindow::open(config, why);
    if (!window) {
        web::showFatal("Quillimar cannot start: " + why);
        return 1;
    }
    // The page's "?log-input" is the desktop's --log-input: every touch and key logged.
    window->setInputLogging(web::pageHasOption("log-input"));
    static web::WebBackend backend(*window);
    engine::Director& director = engine::Director::getInstance();
    director.setBackend(&backend);
    director.setFrameSize(window->frameSize());
    window->setLifecycleHandlers(program::gameDidEnterBackground, program::gameWillEnterForeground);
    program::launchGame(std::make_unique<program::WebHost>());
    web::runMainLoop(*window, director);
    return 0;
}
