/*
 * Gives the engine free functions for resources, sound, dialogs, the writable folder, time, random
 * numbers and logging. They share one ServiceState, reached through state(), while platform work
 * such as sound and dialogs goes to the backend held by the director. File names are resolved
 * through aliases and search paths and then cached, so each change to those clears the cache. The
 * clock has three modes: system time, a chosen start that runs on in real time, and a chosen start
 * moved only by advanceWallClock().
 */
#include "engine/Services.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/Backend.h"
#include "engine/Director.h"

namespace engine {

namespace {

// Until the program names the data folder: the system's temporary folder.
std::string defaultWritablePath() {
    // The error_code overload reports failure without throwing; the current folder then takes
    // over.
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("./") : temp.string() + "/";
}

// Holds the settings and caches behind the functions below. Default values here are also what
// resetServices() restores.
struct ServiceState {
    // Resources
    std::vector<std::string> searchPaths;
    std::unordered_map<std::string, std::string> aliases;
    std::unordered_map<std::string, std::string> resolved;  // name -> full path ("" when missing)
    std::vector<std::string> requested;
    // Guards requested against duplicates, while the vector keeps the order of first request.
    std::unordered_set<std::string> requestedSet;
    // Audio
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    // Writable folder
    std::string writablePath = defaultWritablePath();
    // Wall clock
    bool clockFixed = false;
    // Read only while clockFixed is set: true counts clockAdvanced, false counts the time since
    // clockSetAt.
    bool clockSimulated = false;
    int64_t clockStart = 0;
    double clockAdvanced = 0.0;
    std::chrono::steady_clock::time_point clockSetAt;
    // Random
    std::mt19937 random;
    // Log
    std::function<void(const std::string&)> logSink;
    // Dialogs
    std::function<void(const std::string&, const std::string&)> messageBoxFallback;
};

ServiceState& state() {
    // Built on first use, so code that runs during static initialisation in other places can call
    // in.
    static ServiceState s;
    return s;
}

bool isRegularFile(const std::filesystem::path& p) {
    // With the error code, an unreadable or missing path counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// --- Resources -------------------------------------------------------------------

void addResourceSearchPath(const std::string& dir) {
    ServiceState& s = state();
    if (std::find(s.searchPaths.begin(), s.searchPaths.end(), dir) == s.searchPaths.end())
        s.searchPaths.push_back(dir);
    // Names cached as missing might be found in the new folder, so the whole cache goes.
    s.resolved.clear();
}

void clearResourceSearchPaths() {
    state().searchPaths.clear();
    state().resolved.clear();
}

void addResourceAlias(const std::string& name, const std::string& substitute) {
    state().aliases[name] = substitute;
    state().resolved.clear();
}

// Returns the full path, or an empty string when the name is empty or no file is found. The first
// search folder that has the file wins, so the order in which folders were added matters.
std::string fullPathForFilename(const std::string& name) {
    ServiceState& s = state();
    if (name.empty()) return {};
    // Recorded ahead of the cache lookup and the search, so names that turn out to be missing are
    // listed too.
    if (s.requestedSet.insert(name).second) s.requested.push_back(name);
    if (auto it = s.resolved.find(name); it != s.resolved.end()) return it->second;

    std::string lookFor = name;
    // One substitution only: the substitute is not looked up as an alias again, and the original
    // name is not tried if the substitute is missing.
    if (auto a = s.aliases.find(name); a != s.aliases.end()) lookFor = a->second;
    std::string found;
    const std::filesystem::path asGiven(lookFor);
    if (asGiven.is_absolute()) {
        if (isRegularFile(asGiven)) found = lookFor;
    } else {
        for (const std::string& dir : s.searchPaths) {
            const std::filesystem::path p = std::filesystem::path(dir) / asGiven;
            if (isRegularFile(p)) {
                found = p.string();
                break;
            }
        }
    }
    // Stored under the requested name, not the substitute. Failures are stored as well, so a file
    // created later stays unseen until the cache is cleared.
    s.resolved.emplace(name, found);
    return found;
}

const std::vector<std::string>& requestedResourceNames() {
    return state().requested;
}

// --- Audio -----------------------------------------------------------------------

namespace {
// Resolves a sound name and logs a miss; callers skip playback on the empty result.
std::string soundPath(const std::string& name) {
    std::string path = fullPathForFilename(name);
    if (path.empty()) log("Audio: sound \"%s\" not found", name.c_str());
    return path;
}
}  // namespace

void playBackgroundMusic(const std::string& name, bool loop) {
    const std::string path = soundPath(name);
    if (!path.empty()) Director::getInstance().getBackend().playMusic(path, loop);
}

void stopBackgroundMusic() {
    Director::getInstance().getBackend().stopMusic();
}

void setBackgroundMusicVolume(float volume) {
    // The clamped value is kept here, so the getter answers without asking the backend.
    state().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Director::getInstance().getBackend().setMusicVolume(state().musicVolume);
}

float getBackgroundMusicVolume() {
    return state().musicVolume;
}

void playEffect(const std::string& name) {
    const std::string path = soundPath(name);
    if (!path.empty()) Director::getInstance().getBackend().playEffect(path);
}

void setEffectsVolume(float volume) {
    state().effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    Director::getInstance().getBackend().setEffectsVolume(state().effectsVolume);
}

float getEffectsVolume() {
    return state().effectsVolume;
}

// --- Capture, dialogs, links ------------------------------------------------------------

void captureScreen(std::function<void(bool, const std::string&)> done, const std::string& fileName) {
    const std::filesystem::path name(fileName);
    // A relative name lands in the writable folder, and getWritablePath() has created that folder
    // if needed.
    const std::string path = name.is_absolute() ? fileName : getWritablePath() + fileName;
    Director::getInstance().getBackend().captureNextFrame(path, std::move(done));
}

void messageBox(const std::string& title, const std::string& message) {
    // The backend has the first chance. If it returns false, the fallback is used, and without one
    // the text goes to the log.
    if (Director::getInstance().getBackend().messageBox(title, message)) return;
    if (state().messageBoxFallback)
        state().messageBoxFallback(title, message);
    else
        log("message box: not shown: %s: %s", title.c_str(), message.c_str());
}

void setMessageBoxFallback(std::function<void(const std::string&, const std::string&)> show) {
    state().messageBoxFallback = std::move(show);
}

bool openURL(const std::string& url) {
    return Director::getInstance().getBackend().openURL(url);
}

std::optional<bool> askQuestion(const std::string& title, const std::string& message, const std::string& yes,
                                const std::string& no) {
    return Director::getInstance().getBackend().askQuestion(title, message, yes, no);
}

bool setClipboardText(const std::string& text) {
    return Director::getInstance().getBackend().setClipboardText(text);
}

bool hasNetworkRoute() {
    return Director::getInstance().getBackend().hasNetworkRoute();
}

// --- Writable folder -------------------------------------------------------------------

void setWritablePath(const std::string& dir) {
    std::string p = dir;
    if (p.empty()) p = "./";
    // The trailing slash is an invariant, since captureScreen() appends file names directly. The
    // empty case is handled first because back() needs a non-empty string.
    if (p.back() != '/') p += '/';
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    state().writablePath = p;
}

const std::string& getWritablePath() {
    ServiceState& s = state();
    // Creation is put off until the path is first asked for, and tried just once;
    // setWritablePath() creates its own folder.
    static bool created = false;
    if (!created) {
        std::error_code ec;
        std::filesystem::create_directories(s.writablePath, ec);
        created = true;
    }
    return s.writablePath;
}

// --- Wall clock ------------------------------------------------------------------------

int64_t wallClockNow() {
    return wallClockTime().seconds;
}

WallTime wallClockTime() {
    const ServiceState& s = state();
    int64_t micros = 0;
    if (!s.clockFixed) {
        micros = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    } else if (s.clockSimulated) {
        // A start of 100 advanced by 1.5 gives 101500000 microseconds, which splits into 101
        // seconds and 500000.
        micros = s.clockStart * 1000000 + std::llround(s.clockAdvanced * 1e6);
    } else {
        // The steady clock measures the elapsed time, so adjusting the system clock does not make
        // this mode jump.
        const auto real = std::chrono::steady_clock::now() - s.clockSetAt;
        micros = s.clockStart * 1000000 + std::chrono::duration_cast<std::chrono::microseconds>(real).count();
    }
    // Floor division, so an instant before the epoch still has 0..999999 microseconds.
    int64_t seconds = micros / 1000000;
    // C++ division truncates toward zero: -1 microsecond gives 0 seconds and rest -1, corrected
    // below to -1 seconds and 999999.
    int64_t rest = micros % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    return {seconds, rest};
}

// Leaves system time for the chosen start. Calling it again restarts the count from the new start.
void setWallClockStart(int64_t epochSeconds, bool simulated) {
    ServiceState& s = state();
    s.clockFixed = true;
    s.clockSimulated = simulated;
    s.clockStart = epochSeconds;
    s.clockAdvanced = 0.0;
    s.clockSetAt = std::chrono::steady_clock::now();
}

void advanceWallClock(double seconds) {
    ServiceState& s = state();
    // Does nothing in the two modes that follow real time, so callers need not check the mode.
    if (s.clockFixed && s.clockSimulated) s.clockAdvanced += seconds;
}

std::tm localTimeOf(int64_t epochSeconds) {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    // The variant that fills a caller's buffer, so results do not share the static one of
    // localtime().
    localtime_r(&t, &out);
    return out;
}

// --- Random --------------------------------------------------------------------------

std::mt19937& randomEngine() {
    // The engine is shared: a draw made through this reference shifts the results of randomInt(),
    // randomReal() and crand().
    return state().random;
}

void seedRandom(uint32_t seed) {
    state().random.seed(seed);
}

int randomInt(int lo, int hi) {
    // Both ends are included, and the distribution requires lo <= hi, hence the swap.
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(state().random);
}

double randomReal(double lo, double hi) {
    // Written as a negation so that a NaN bound also returns lo. No number is drawn in that case.
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<double>(lo, hi)(state().random);
}

int crand() {
    // 31 bits, as RAND_MAX is 2^31 - 1 here.
    static_assert(RAND_MAX == 0x7fffffff, "crand assumes a 31-bit RAND_MAX");
    // The engine yields 32 bits; dropping the lowest leaves 0 to 0x7fffffff, which fits a
    // non-negative int.
    return static_cast<int>(state().random() >> 1);
}

void csrand(unsigned seed) {
    seedRandom(seed);
}

// --- Log ---------------------------------------------------------------------------

void log(const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    std::string line;
    // vsnprintf returns the full length without the terminator, so 1024 already means the text was
    // cut. The second pass needs a fresh va_start, as the first used up the arguments, and one
    // extra byte for the terminator, trimmed afterwards. A negative result leaves the line empty.
    if (n >= static_cast<int>(sizeof buf)) {
        line.resize(static_cast<size_t>(n) + 1);
        va_start(args, format);
        std::vsnprintf(line.data(), line.size(), format, args);
        va_end(args);
        line.resize(static_cast<size_t>(n));
    } else if (n > 0) {
        line.assign(buf, static_cast<size_t>(n));
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::fprintf(stderr, "%s\n", line.c_str());
    if (state().logSink) state().logSink(line);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    state().logSink = std::move(sink);
}

void resetServices() {
    // Assigns over the existing object, so references from state() or randomEngine() remain valid
    // but see default contents, including a default-seeded engine.
    state() = ServiceState{};
}

}  // namespace engine
