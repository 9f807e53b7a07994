#pragma once
// Process-wide services of the 2D layer, reached through free functions. Each
// goes to the backend installed in the Director. All are main-thread only.

#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {

// --- Resources ---------------------------------------------------------------
// Plain file names are looked up under the search paths, first match wins.
void addResourceSearchPath(const std::string& dir);
void clearResourceSearchPaths();
// Asks for `name` to resolve to `substitute` (e.g. a font the game names but we
// ship under another name).
void addResourceAlias(const std::string& name, const std::string& substitute);
// The full path of a resource, or "" when it is not found.
std::string fullPathForFilename(const std::string& name);
// Every name asked for through fullPathForFilename since start (for the asset test).
const std::vector<std::string>& requestedResourceNames();

// --- Audio (plain file names) ---------------------------------------------------
// A sound that is not found logs one line and plays nothing. Volumes are
// clamped to 0..1 and start at 1.
void playBackgroundMusic(const std::string& name, bool loop = true);
void stopBackgroundMusic();
void setBackgroundMusicVolume(float volume);
float getBackgroundMusicVolume();
void playEffect(const std::string& name);
void setEffectsVolume(float volume);
float getEffectsVolume();

// --- Screen capture, dialogs, links ---------------------------------------------------
// Captures the next drawn frame to `fileName` in the writable folder (an
// absolute path is used as it is); done(success, full path) runs on the main
// thread after that frame.
void captureScreen(std::function<void(bool, const std::string&)> done, const std::string& fileName);
// A message to the player in the platform's own box. Where the platform
// cannot show one, the fallback set below shows it in the game instead (with
// none set, the message only reaches the log).
void messageBox(const std::string& title, const std::string& message);
void setMessageBoxFallback(std::function<void(const std::string& title, const std::string& message)> show);
bool openURL(const std::string& url);
// A native question with two buttons: true when the player chose `yes`,
// false for `no`, nothing when the platform cannot show one.
std::optional<bool> askQuestion(const std::string& title, const std::string& message, const std::string& yes,
                                const std::string& no);
// The system clipboard; returns whether the text could be put there.
bool setClipboardText(const std::string& text);
// Whether the machine has a usable network route (nothing is sent to find out).
bool hasNetworkRoute();

// --- Writable folder ---------------------------------------------------
// Where saves and captures go: the program names the folder (the engine knows
// no game's name). The folder is created if missing; the path is kept with a
// trailing '/', so getWritablePath() + fileName is a file in it. Until it is
// set: the system's temporary folder.
void setWritablePath(const std::string& dir);
const std::string& getWritablePath();

// --- Wall clock -------------------------------------------------------------------
// The game's notion of "now" (seconds since the epoch). By default the
// system clock; setWallClockStart fixes the start time and, with simulated
// time, the clock then advances only with Director::step.
int64_t wallClockNow();
// The same instant with its microseconds (0..999999), on the same clock.
struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};
WallTime wallClockTime();
void setWallClockStart(int64_t epochSeconds, bool simulated);
void advanceWallClock(double seconds);  // called by the director in simulated mode
std::tm localTimeOf(int64_t epochSeconds);

// --- Shared random generator ---------------------------------------------------------
std::mt19937& randomEngine();
void seedRandom(uint32_t seed);
// Uniform integer in [lo, hi] and real in [lo, hi).
int randomInt(int lo, int hi);
double randomReal(double lo, double hi);
// The C library's rand()/srand() contract (0..RAND_MAX) over the shared generator.
int crand();
void csrand(unsigned seed);

// --- Debug log ---------------------------------------------------------------
// printf-style; one line to standard error (and to any sink installed for tests).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(std::function<void(const std::string&)> sink);

// Restores every service above to its start-up state (tests).
void resetServices();

}  // namespace engine
