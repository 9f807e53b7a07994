// The bundled pictures, font and sounds: every file the game's code asks for
// is found through the resource lookup, and the pictures whose sizes the
// layouts depend on have those sizes.
//
// The names come from the game's own sources: every string literal ending in
// .png, .mp3 or .ttf, with the "%d" families expanded over the numbers the
// code fills in (the table below). So the check follows the code as it grows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Assets.h"
#include "engine/Services.h"
#include "platform/common/PngInfo.h"
#include "platform/sdl/SoundDecode.h"

namespace fs = std::filesystem;

namespace {

// The game's source folders (everything compiled into the game library).
const char* const kGameFolders[] = {"app", "puzzle", "daily", "screens", "quests", "timers", "ads", "host"};

// The numbers each picture family is filled with, as the screens use them.
struct Family {
    const char* format;
    int first;
    int last;
};
const Family kFamilies[] = {
    {"alfabate_main_%d.png", 1, 26},          // letters A..Z
    {"level_1_text_%d.png", 1, 5},            // package badge per package
    {"play_area_btn_%d.png", 1, 7},           // bar buttons, help (6), words (7)
    {"level completed_Star_1_%d.png", 1, 3},  // completion star outlines
    {"level completed_Star_2_%d.png", 1, 3},  // completion stars
    {"level completed_btn_%d.png", 1, 4},     // completion panel buttons
    {"Package_complate_%d.png", 1, 2},        // package panel, first-time and repeat form
    {"help_penal_item_%d.png", 1, 2},         // help topics
    {"help_second_Bord_item_%d.png", 1, 8},   // help pages
    {"gift_hint_%d.png", 1, 5},               // gifts of 1..5 hints (daily boxes, quest rewards)
    {"gift_hint_labal_%d.png", 1, 5},         // gift labels
    {"level_%d.png", 1, 3},                   // home screen package buttons
    {"main_screen_btn_%d.png", 1, 8},         // home bar buttons
    {"daily_level_%d.png", 1, 3},             // daily puzzle buttons
    {"daily_lock_%d.png", 2, 3},              // locks of daily puzzles 2 and 3
    {"unlock_level_%d.png", 2, 5},            // locked packages 2..5
    {"unlock_level_back_bord_%d.png", 2, 5},  // their jump to the package before
    {"srtting_item_%d.png", 1, 3},            // settings items
    {"Shop_Box_%d.png", 1, 1},                // the shop's video box
};

// Names in the code that are files the game writes, not assets it reads.
const std::set<std::string> kWrittenFiles = {"Saved_Image.png"};

bool isAssetName(const std::string& s) {
    for (const char* ext : {".png", ".mp3", ".ttf"}) {
        const std::string e(ext);
        if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// The string literals of a C++ source, comments skipped, adjacent literals joined.
std::vector<std::string> stringLiterals(const std::string& src) {
    std::vector<std::string> out;
    std::string pending;
    bool havePending = false;
    size_t i = 0;
    const size_t n = src.size();
    auto flush = [&] {
        if (havePending) out.push_back(pending);
        pending.clear();
        havePending = false;
    };
    while (i < n) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '\'') {
            flush();
            for (++i; i < n && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
            ++i;
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"') {
            const size_t open = src.find('(', i);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            if (open == std::string::npos || end == std::string::npos) break;
            pending += src.substr(open + 1, end - open - 1);
            havePending = true;
            i = end + close.size();
        } else if (c == '"') {
            std::string lit;
            for (++i; i < n && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < n) ++i;
                lit += src[i];
            }
            ++i;
            pending += lit;
            havePending = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else {
            flush();
            ++i;
        }
    }
    flush();
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Asset names asked for by the game's code, each with the source that asks.
// A literal with a printf conversion must be a known family; `unknown`
// collects those that are not.
std::map<std::string, std::string> requestedAssets(std::vector<std::string>& unknown) {
    std::map<std::string, std::string> names;
    const fs::path root(QUILLIMAR_SOURCE_DIR);
    for (const char* folder : kGameFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string where = fs::relative(entry.path(), root).string();
            for (const std::string& lit : stringLiterals(readFile(entry.path()))) {
                if (!isAssetName(lit) || kWrittenFiles.count(lit)) continue;
                if (lit.find('%') == std::string::npos) {
                    names.emplace(lit, where);
                    continue;
                }
                const auto fam = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                              [&](const Family& f) { return lit == f.format; });
                if (fam == std::end(kFamilies)) {
                    unknown.push_back(lit + " (" + where + ")");
                    continue;
                }
                const size_t at = lit.find("%d");
                for (int k = fam->first; k <= fam->last; ++k)
                    names.emplace(lit.substr(0, at) + std::to_string(k) + lit.substr(at + 2), where);
            }
        }
    }
    return names;
}

class AssetFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::resetServices();
        app::installAssetSearchPaths(QUILLIMAR_ASSETS_DIR);
    }
    void TearDown() override { engine::resetServices(); }

    static std::string picturePath(const std::string& name) {
        return (fs::path(QUILLIMAR_ASSETS_DIR) / "pictures" / name).string();
    }
};

TEST_F(AssetFilesTest, LiteralScannerSkipsCommentsAndJoinsAdjacentLiterals) {
    const std::string src =
        "// \"commented.png\"\n"
        "/* \"block.png\" */ auto a = \"a.png\"; char q = '\"';\n"
        "auto b = \"level \" \"completed.png\"; auto c = \"esc\\\"aped.mp3\";\n"
        "auto d = R\"(raw.ttf)\";";
    EXPECT_EQ(stringLiterals(src),
              (std::vector<std::string>{"a.png", "level completed.png", "esc\"aped.mp3", "raw.ttf"}));
}

TEST_F(AssetFilesTest, EveryPictureFontAndSoundTheCodeAsksForIsFound) {
    std::vector<std::string> unknown;
    const auto names = requestedAssets(unknown);
    EXPECT_TRUE(names.count("Cubano-Regular.ttf")) << "the scan finds the screens' font requests";
    for (const std::string& u : unknown)
        ADD_FAILURE() << "picture family without a known number range, add it to kFamilies: " << u;
    for (const auto& [name, where] : names)
        EXPECT_NE(engine::fullPathForFilename(name), "")
            << "\"" << name << "\" (asked for in " << where << ")";
}

TEST_F(AssetFilesTest, TheDisplayFontResolvesToAnOpenTypeFile) {
    const std::string path = engine::fullPathForFilename("Cubano-Regular.ttf");
    ASSERT_NE(path, "");
    const std::string head = readFile(path).substr(0, 4);
    EXPECT_TRUE(head == "OTTO" || head == std::string("\0\1\0\0", 4) || head == "true") << path;
    EXPECT_TRUE(fs::exists(fs::path(path).parent_path() / "LeagueSpartan-OFL.txt"))
        << "the font's licence ships next to it";
}

TEST_F(AssetFilesTest, PicturesWhoseSizesTheLayoutsUse) {
    struct Case {
        std::string name;
        float width;
        float height;
    };
    std::vector<Case> exact = {
        {"main_box_paly.png", 270, 270},   // tile box; its letter sits at (135, 135)
        {"mini_Box.png", 270, 270},        // empty word box
        {"mini_Box1.png", 270, 270},       // miniature cell
        {"penal_area_box.png", 524, 520},  // grid panel: tiles span x 58..582, y 340..860
    };
    for (int k = 1; k <= 26; ++k) exact.push_back({"alfabate_main_" + std::to_string(k) + ".png", 270, 270});
    for (const Case& c : exact) {
        const auto size = platform::readPngSize(picturePath(c.name));
        ASSERT_TRUE(size.has_value()) << c.name;
        EXPECT_EQ(size->width, c.width) << c.name;
        EXPECT_EQ(size->height, c.height) << c.name;
    }
}

TEST_F(AssetFilesTest, BackdropsCoverTheTallestAndWidestScreens) {
    // Drawn at scale 1 around the screen's centre: a 9:21 phone shows 640 x 1493
    // design units, a 3:4 tablet 852 x 1136.
    for (const char* name : {"Setting_Bg.png", "main_screen_bg.png", "Loading_BG.png", "blank_bg.png"}) {
        const auto size = platform::readPngSize(picturePath(name));
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 852.0f) << name;
        EXPECT_GE(size->height, 1500.0f) << name;
    }
}

// Total playing time of an MPEG audio layer III file, from its frame headers
// (0 when the file holds no valid frame).
double mp3Seconds(const std::string& data) {
    size_t i = 0;
    if (data.size() > 10 && data.compare(0, 3, "ID3") == 0) {
        i = 10 + ((size_t(data[6] & 0x7f) << 21) | (size_t(data[7] & 0x7f) << 14) |
                  (size_t(data[8] & 0x7f) << 7) | size_t(data[9] & 0x7f));
    }
    static const int kBitrates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kBitrates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int kRates[] = {44100, 48000, 32000, 0};
    double seconds = 0;
    while (i + 4 <= data.size()) {
        const auto b = [&](size_t k) { return uint8_t(data[i + k]); };
        if (b(0) != 0xff || (b(1) & 0xe0) != 0xe0 || ((b(1) >> 1) & 3) != 1) break;  // sync, layer III
        const int version = (b(1) >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int bitrate = (version == 3 ? kBitrates1 : kBitrates2)[b(2) >> 4] * 1000;
        int rate = kRates[(b(2) >> 2) & 3];
        if (bitrate == 0 || rate == 0 || version == 1) break;
        if (version == 2) rate /= 2;
        if (version == 0) rate /= 4;
        const int padding = (b(2) >> 1) & 1;
        const int samples = version == 3 ? 1152 : 576;
        i += size_t(samples / 8 * bitrate / rate + padding);
        seconds += double(samples) / rate;
    }
    return seconds;
}

TEST_F(AssetFilesTest, SoundsAreMp3AndTheMusicIsALongLoop) {
    for (const char* name :
         {"bg_music.mp3", "particle_sparkle.mp3", "Star_Sound.mp3", "tap button.mp3", "Button_Click.mp3"}) {
        const std::string path = engine::fullPathForFilename(name);
        ASSERT_NE(path, "") << name;
        const double seconds = mp3Seconds(readFile(path));
        EXPECT_GT(seconds, 0.05) << name;
        if (std::string(name) == "bg_music.mp3") {
            EXPECT_GE(seconds, 30.0);
        } else {
            EXPECT_LT(seconds, 3.0) << name << " is a short effect";
        }
    }
}

// --- The sounds as the game's mixer plays them -------------------------------------------------

double dbfs(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0);
}

// Root mean square of samples [from, to), in dBFS.
double rmsDb(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return dbfs(std::sqrt(sum / double(std::max<size_t>(1, to - from))));
}

struct SoundLevels {
    double onsetMs = 0;  // first sample at or above -40 dBFS
    double peakDb = 0;
    double loudnessDb = 0;      // RMS from the onset over the next 100 ms (effects) or the whole file (music)
    double crossingsPerMs = 0;  // zero crossings over the first 60 ms after the onset: how bright it sounds
};

SoundLevels measure(const platform::DecodedSound& d, bool music) {
    SoundLevels m;
    const auto& s = d.samples;
    const double perMs = d.rate / 1000.0;
    size_t onset = 0;
    while (onset < s.size() && std::abs(int(s[onset])) < 328) ++onset;
    m.onsetMs = double(onset) / perMs;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    m.peakDb = dbfs(peak);
    const size_t end = music ? s.size() : std::min(s.size(), onset + size_t(100 * perMs));
    m.loudnessDb = rmsDb(s, music ? 0 : onset, end);
    const size_t zEnd = std::min(s.size(), onset + size_t(60 * perMs));
    int crossings = 0;
    for (size_t i = onset + 1; i < zEnd; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    m.crossingsPerMs = crossings / 60.0;
    return m;
}

// Targets for each file: every effect starts within 5 ms (the encoder delay the
// MP3 declares is dropped by the decoder); peaks leave headroom without being
// faint; the effects sit above the music so that they are heard over it.
TEST_F(AssetFilesTest, SoundsStartAtOnceAndMeetTheirLevelTargets) {
    struct Target {
        const char* name;
        double peakMin, peakMax;          // dBFS
        double loudnessMin, loudnessMax;  // dBFS RMS
    };
    const Target targets[] = {
        {"bg_music.mp3", -6.0, -1.0, -24.0, -14.0},    {"particle_sparkle.mp3", -6.0, -0.5, -20.0, -8.0},
        {"Star_Sound.mp3", -6.0, -0.5, -20.0, -8.0},   {"tap button.mp3", -6.0, -0.5, -22.0, -8.0},
        {"Button_Click.mp3", -6.0, -0.5, -22.0, -8.0},
    };
    std::map<std::string, SoundLevels> levels;
    for (const Target& t : targets) {
        const std::string path = engine::fullPathForFilename(t.name);
        ASSERT_NE(path, "") << t.name;
        const platform::DecodedSound d = platform::decodeSoundAsMixed(path);
        ASSERT_FALSE(d.samples.empty()) << t.name << ": the mixer cannot decode it";
        const SoundLevels m = measure(d, std::string(t.name) == "bg_music.mp3");
        levels[t.name] = m;
        std::printf("%-22s onset %.2f ms, peak %.1f dBFS, loudness %.1f dBFS, %.2f crossings/ms\n", t.name,
                    m.onsetMs, m.peakDb, m.loudnessDb, m.crossingsPerMs);
        EXPECT_LE(m.onsetMs, 5.0) << t.name;
        EXPECT_GE(m.peakDb, t.peakMin) << t.name;
        EXPECT_LE(m.peakDb, t.peakMax) << t.name;
        EXPECT_GE(m.loudnessDb, t.loudnessMin) << t.name;
        EXPECT_LE(m.loudnessDb, t.loudnessMax) << t.name;
    }
    // The two button sounds are told apart by their brightness.
    const double tap = levels["tap button.mp3"].crossingsPerMs,
                 click = levels["Button_Click.mp3"].crossingsPerMs;
    EXPECT_GE(std::max(tap, click) / std::max(0.01, std::min(tap, click)), 2.5)
        << "tap button " << tap << " vs Button_Click " << click << " crossings per ms";
}

// The music loops: at least 90 s, sound right up to both ends (no gap at the
// seam), the same level on both sides of it, and no jump at the seam larger
// than the music's own sample-to-sample steps there.
TEST_F(AssetFilesTest, TheMusicLoopsWithoutAGapOrALevelStep) {
    const platform::DecodedSound d =
        platform::decodeSoundAsMixed(engine::fullPathForFilename("bg_music.mp3"));
    ASSERT_FALSE(d.samples.empty());
    const auto& s = d.samples;
    const size_t n = s.size(), ms10 = size_t(d.rate / 100), ms50 = size_t(d.rate / 20);
    ASSERT_GT(n, size_t(d.rate) * 4);
    EXPECT_GE(double(n) / d.rate, 90.0);
    EXPECT_GT(rmsDb(s, 0, ms10), -36.0) << "silence at the start";
    EXPECT_GT(rmsDb(s, n - ms10, n), -36.0) << "silence at the end";
    // No level step at the seam: the 6 s on either side are equally loud, and
    // the step from the second before to the second after is no larger than
    // the music's own steps across its other whole seconds (its bar lines).
    const size_t sec = size_t(d.rate), six = 6 * sec;
    const double around = rmsDb(s, 0, six) - rmsDb(s, n - six, n);
    const double seamStep = rmsDb(s, 0, sec) - rmsDb(s, n - sec, n);
    double ownStep = 0;
    for (size_t t = sec; t + sec <= n; t += sec)
        ownStep = std::max(ownStep, std::abs(rmsDb(s, t, t + sec) - rmsDb(s, t - sec, t)));
    std::printf("level across the seam %.2f dB (6 s), %.2f dB (1 s); largest 1 s step inside %.2f dB\n",
                around, seamStep, ownStep);
    EXPECT_LT(std::abs(around), 1.5) << "the level changes across the seam";
    EXPECT_LE(std::abs(seamStep), ownStep) << "a level step at the seam";
    int step = 0;
    for (size_t i = n - ms50; i + 1 < n; ++i) step = std::max(step, std::abs(int(s[i + 1]) - int(s[i])));
    for (size_t i = 0; i + 1 < ms50; ++i) step = std::max(step, std::abs(int(s[i + 1]) - int(s[i])));
    EXPECT_LE(std::abs(int(s[0]) - int(s[n - 1])), step * 3 / 2 + 64) << "a click at the seam";
}

}  // namespace
