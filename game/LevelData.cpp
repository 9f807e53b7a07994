/*
 * Parses the level property list into one shared read-only tree and answers lookups by turning
 * package, quest and date numbers into its text keys. Loading and reading work on a single static
 * state, so changing the path or dropping the data affects the next caller. The lookups take the
 * tree as an argument, which lets a caller keep one tree for a series of them.
 */
#include "game/LevelData.h"

#include "engine/Services.h"
#include "game/Progress.h"

namespace game {

namespace {

const char* const kLevelFileName = "LevelInfo.plist";

struct LevelDataState {
    std::string overridePath;
    std::shared_ptr<const engine::PlistValue> root;  // null until loaded successfully
    // Doubles as a "do not retry" mark: while it is set, levelInfo() returns the empty value
    // without touching the disk.
    std::string error;
};

LevelDataState& state() {
    static LevelDataState s;
    return s;
}

const std::shared_ptr<const engine::PlistValue>& emptyRoot() {
    static const auto empty = std::make_shared<const engine::PlistValue>();
    return empty;
}

}  // namespace

void dropLevelInfo() {
    state() = LevelDataState{};
}

void setLevelInfoPath(const std::string& path) {
    // Clears the error along with the tree, so a new path gets its own attempt even after a failed
    // load.
    state() = LevelDataState{};
    state().overridePath = path;
}

bool loadLevelInfo(std::string* error) {
    LevelDataState& s = state();
    if (s.root) return true;
    std::string path = s.overridePath;
    if (path.empty()) path = engine::fullPathForFilename(kLevelFileName);
    if (path.empty()) {
        s.error = std::string(kLevelFileName) + ": not found among the asset folders";
    } else {
        engine::PlistResult parsed = engine::parsePlistFile(path);
        if (!parsed.root) {
            s.error = parsed.error;
        } else if (!(*parsed.root)["Levels"].isDict()) {
            s.error = path + ": not level data (the root dictionary has no \"Levels\" dictionary)";
        } else {
            // The tree is kept only once "Levels" has proved to be a dictionary, so a non-null
            // root has passed both checks.
            s.root = std::move(parsed.root);
            s.error.clear();
        }
    }
    if (!s.root && error) *error = s.error;
    return s.root != nullptr;
}

std::shared_ptr<const engine::PlistValue> levelInfo() {
    LevelDataState& s = state();
    if (!s.root) {
        // Tried once per process: a missing file stays missing, and the
        // program has already stopped with the message in that case.
        if (!s.error.empty()) return emptyRoot();
        if (!loadLevelInfo(nullptr)) {
            engine::log("%s", s.error.c_str());
            return emptyRoot();
        }
    }
    return s.root;
}

const engine::PlistValue& levelSubPackage(const engine::PlistValue& root, int L, int S) {
    // The returned reference may point into the tree, so the caller must keep the tree alive while
    // using it.
    return root["Levels"][formatKey("Level_%d", L)][formatKey("Sub_level_%d", S)];
}

const engine::PlistValue& levelPuzzle(const engine::PlistValue& root, int L, int S, int P) {
    return levelSubPackage(root, L, S)[formatKey("sub_level_Sub_%d", P)];
}

std::string levelSizeText(const engine::PlistValue& root, int L, int S) {
    // For L = 2 and S = 3 the path is "Levels", "Level_2", "size", "3".
    return root["Levels"][formatKey("Level_%d", L)]["size"][formatKey("%d", S)].asString();
}

const engine::PlistValue& levelQuest(const engine::PlistValue& root, int q) {
    return root["Quest"][formatKey("Quest_%d", q)];
}

std::string dailyDayKey(int Y, int M, int D) {
    // Without separators two dates can share a key: (118, 1, 12) and (118, 11, 2) both give
    // "118112".
    return formatKey("%d%d%d", Y, M, D);
}

const engine::PlistValue& levelDaily(const engine::PlistValue& root, int Y, int M, int D, int L) {
    return root["Daily"][dailyDayKey(Y, M, D)][formatKey("%d", L)];
}

}  // namespace game
