#include "program/Program.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Assets.h"
#include "app/GameApplication.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/LevelData.h"
#include "platform/common/FrameLog.h"
#include "platform/common/Memory.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "program/Autoplay.h"
#include "program/Dumps.h"
#include "program/Game.h"
#include "program/Script.h"
#include "puzzle/LevelCheck.h"

namespace program {
namespace {

namespace fs = std::filesystem;

// Without a display: frames are drawn to nothing unless a capture or a
// screenshot asks for a picture, which the headless backend draws in software
// at the frame size, as the window would draw it.
class HeadlessScriptHost : public ScriptHost {
  public:
    HeadlessScriptHost(platform::HeadlessBackend& backend, platform::FrameLog& log)
        : backend_(backend), log_(log) {}
    void frame() override {
        engine::Director& d = engine::Director::getInstance();
        log_.start();
        log_.lap();  // no events to poll
        d.step();
        log_.lap();
        backend_.drawFrame();
        log_.lap();
        log_.finish(d.isTouchDown());
    }
    bool screenshot(const std::string& path, std::string& error) override {
        return backend_.writeFrame(path, &error);
    }
    void background() override { gameDidEnterBackground(); }
    void foreground() override { gameWillEnterForeground(); }
    bool stopped() const override { return engine::Director::getInstance().isEndRequested(); }

  private:
    platform::HeadlessBackend& backend_;
    platform::FrameLog& log_;
};

// A replay in the window: real-time frames, the player's input ignored.
class WindowScriptHost : public ScriptHost {
  public:
    WindowScriptHost(platform::SdlWindow& window, platform::FrameLog& log) : window_(window), log_(log) {}
    void frame() override {
        engine::Director& d = engine::Director::getInstance();
        log_.start();
        if (!window_.pollEvents(d, false)) closed_ = true;
        log_.lap();
        d.step();
        log_.lap();
        window_.present(d);
        log_.lap();
        log_.finish(d.isTouchDown());
        window_.pace();
    }
    bool screenshot(const std::string& path, std::string& error) override {
        bool written = false;
        window_.captureNextFrame(path, [&written](bool ok, const std::string&) { written = ok; });
        window_.present(engine::Director::getInstance());
        if (!written) error = "cannot write '" + path + "'";
        return written;
    }
    void background() override { gameDidEnterBackground(); }
    void foreground() override { gameWillEnterForeground(); }
    bool stopped() const override { return closed_ || engine::Director::getInstance().isEndRequested(); }

  private:
    platform::SdlWindow& window_;
    platform::FrameLog& log_;
    bool closed_ = false;
};

// The assets of an installed game lie at a fixed path relative to the
// program's own folder (so a tree installed under DESTDIR, or moved, still
// finds them); a program run from the build tree uses the source's assets.
std::string bundledAssetsDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = (self.parent_path() / QUILLIMAR_INSTALLED_ASSETS).lexically_normal();
        if (fs::is_regular_file(installed / "LevelInfo.plist", ec)) return installed.string();
    }
    return QUILLIMAR_ASSETS_DIR;
}

bool readableFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.good() && !fs::is_directory(path);
}

// The user's data folder, created if needed.
std::string defaultDataDir() {
    // SDL takes an empty XDG_DATA_HOME literally (a folder at the root);
    // the XDG rule is to treat it as unset.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && !*x) unsetenv("XDG_DATA_HOME");
    char* p = SDL_GetPrefPath("", "Quillimar");
    if (!p) return {};
    std::string dir = p;
    SDL_free(p);
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// For start-up timing: when the first frame was drawn, on the monotonic
// clock, which another process can compare with its own.
void reportFirstFrame(std::ostream& out) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    out << "first frame at " << (static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec) << " ns"
        << std::endl;
}

// The window's renderer: the command line's, else the settings file's
// window.renderer, else automatic. A bad value in the file is reported and
// passed over.
platform::RendererChoice windowRenderer(const std::string& option, const engine::Settings& settings) {
    if (auto chosen = platform::rendererChoiceNamed(option)) return *chosen;
    const std::string setting = settings.get("window.renderer");
    if (setting.empty()) return platform::RendererChoice::Automatic;
    if (auto chosen = platform::rendererChoiceNamed(setting)) return *chosen;
    engine::log("%s: window.renderer wants %s, got '%s'; auto is used", engine::Settings::kFileName,
                platform::rendererChoiceNames(), setting.c_str());
    return platform::RendererChoice::Automatic;
}

}  // namespace

int checkLevelFile(const std::string& path, std::ostream& out, std::ostream& err) {
    const engine::PlistResult parsed = engine::parsePlistFile(path);
    if (!parsed.root) {
        err << "quillimar: " << parsed.error << "\n";
        return kExitFailure;
    }
    const std::vector<std::string> problems = puzzle::levelDataProblems(*parsed.root);
    for (const std::string& p : problems) out << path << ": " << p << "\n";
    if (problems.empty()) out << path << ": ok\n";
    return problems.empty() ? kExitOk : kExitFailure;
}

int runProgram(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << usageText();
        return kExitOk;
    }
    if (o.version) {
        out << "quillimar " << QUILLIMAR_VERSION << "\n";
        return kExitOk;
    }
    platform::returnLargeBlocksToTheSystem();
    auto fail = [&err](int status, const std::string& message) {
        err << "quillimar: " << message << "\n";
        return status;
    };
    if (!o.checkLevelFile.empty()) return checkLevelFile(o.checkLevelFile, out, err);

    if (o.headless) {
        // The dummy drivers and the software renderer must be chosen before SDL starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }

    // Files and folders named on the command line.
    const std::string assetsDir = o.assetsDir.empty() ? bundledAssetsDir() : o.assetsDir;
    if (!fs::is_directory(assetsDir)) return fail(kExitUsage, "no assets folder '" + assetsDir + "'");
    if (!o.levelFile.empty() && !readableFile(o.levelFile))
        return fail(kExitUsage, "cannot read level file '" + o.levelFile + "'");
    if (!o.script.empty() && !readableFile(o.script))
        return fail(kExitUsage, "cannot read script '" + o.script + "'");
    // The whole script is read before the game starts: a typo on its last
    // line must not leave a half-played save behind.
    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        std::string message;
        auto loaded = loadScriptFile(o.script, message);
        if (!loaded) return fail(kExitFailure, message);
        commands = std::move(*loaded);
    }
    std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    if (dataDir.empty())
        return fail(kExitFailure, "no folder for the save (" + std::string(SDL_GetError()) + ")");
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir))
        return fail(kExitUsage, "cannot use data folder '" + dataDir + "': " + ec.message());
    if (o.autoplay && (!o.headless || !o.script.empty()))
        return fail(kExitUsage, "--autoplay needs --headless and no --script");
    if (o.headless && o.script.empty() && !o.dumpStore && !o.firstFrameExit && !o.autoplay)
        return fail(kExitUsage,
                    "--headless needs --script FILE (or --autoplay, --dump-store, --first-frame-exit)");

    if (o.drawEveryFrame && !o.headless) return fail(kExitUsage, "--draw-every-frame needs --headless");
    if (!o.renderer.empty() && o.headless)
        return fail(kExitUsage, "--renderer is for the window, not --headless");
    platform::FrameLog frameLog;
    if (!o.frameLog.empty()) {
        std::string why;
        if (!frameLog.open(o.frameLog, why)) return fail(kExitUsage, why);
    }

    engine::setWritablePath(dataDir);
    // The settings file sits next to the save; the command line overrides it.
    engine::Settings& settings = engine::Settings::getInstance();
    settings.loadFile(engine::getWritablePath() + engine::Settings::kFileName);
    if (!o.adServer.empty()) settings.set("ads.server", o.adServer);
    app::installAssetSearchPaths(assetsDir);
    if (!o.levelFile.empty()) engine::addResourceAlias("LevelInfo.plist", fs::absolute(o.levelFile).string());
    // The game cannot run without its level data: stop before the save is
    // opened, so a bad file never touches the player's progress.
    if (std::string why; !game::loadLevelInfo(&why)) return fail(kExitFailure, why);
    openGameStore(dataDir);

    if (o.dumpStore) {
        out << dumpStore();
        engine::KeyValueStore::getInstance().close();
        return kExitOk;
    }
    if (o.seed) engine::seedRandom(*o.seed);
    // Headless runs keep the wall clock on simulated time, so a replay sees
    // the same dates however fast it runs.
    if (o.now || o.headless)
        engine::setWallClockStart(o.now ? *o.now : static_cast<int64_t>(std::time(nullptr)), o.headless);

    engine::Director& director = engine::Director::getInstance();
    int status = kExitOk;
    if (o.headless) {
        platform::HeadlessBackend backend;
        backend.setDrawEveryFrame(o.drawEveryFrame);
        director.setBackend(&backend);
        director.setFrameSize(engine::Size(static_cast<float>(o.screenWidth.value_or(640)),
                                           static_cast<float>(o.screenHeight.value_or(1136))));
        launchGame();
        if (o.firstFrameExit) {
            director.step();
            backend.renderFrame();
            reportFirstFrame(out);
        } else if (o.autoplay) {
            HeadlessScriptHost host(backend, frameLog);
            AutoplayReport report;
            if (!runAutoplay(host, *o.autoplay, report, out)) status = kExitFailure;
        } else {
            HeadlessScriptHost host(backend, frameLog);
            std::string message;
            if (!runScriptCommands(o.script, commands, host, message)) status = fail(kExitFailure, message);
        }
        engine::Director::reset();
        director.setBackend(nullptr);
    } else {
        platform::WindowConfig config;
        const GameApplication::SurfaceAttributes bits = GameApplication::surfaceAttributes();
        config.redBits = bits.redBits;
        config.greenBits = bits.greenBits;
        config.blueBits = bits.blueBits;
        config.alphaBits = bits.alphaBits;
        config.depthBits = bits.depthBits;
        config.stencilBits = bits.stencilBits;
        config.renderer = windowRenderer(o.renderer, settings);
        if (o.screenWidth)
            config.screen =
                engine::Size(static_cast<float>(*o.screenWidth), static_cast<float>(*o.screenHeight));
        std::string why;
        std::unique_ptr<platform::SdlWindow> window = platform::SdlWindow::open(config, why);
        if (!window) {
            engine::KeyValueStore::getInstance().close();
            return fail(kExitFailure, why + "; run with --headless, or under xvfb-run");
        }
        window->setInputLogging(o.logInput);
        if (frameLog.isOpen()) window->setFrameLog(&frameLog);
        director.setBackend(window.get());
        director.setFrameSize(window->frameSize());
        window->setLifecycleHandlers(gameDidEnterBackground, gameWillEnterForeground);
        launchGame();
        if (!o.script.empty()) {
            WindowScriptHost host(*window, frameLog);
            std::string message;
            if (!runScriptCommands(o.script, commands, host, message)) status = fail(kExitFailure, message);
        } else {
            window->run(director, [&] {
                if (!o.firstFrameExit) return;
                reportFirstFrame(out);
                director.end();
            });
        }
        engine::Director::reset();
        director.setBackend(nullptr);
    }
    // A request still under way (a slow ad-configuration server) is dropped,
    // not waited for.
    engine::HttpClient::getInstance().shutdown();
    engine::KeyValueStore::getInstance().close();
    return status;
}

}  // namespace program
