// Process-wide services: resource lookup, audio through the backend, capture,
// dialogs and links, the wall clock, the shared random generator, the log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "platform/common/PngInfo.h"

using namespace engine;

namespace {

class ServicesTest : public testsupport::EngineFixture {
  protected:
    // A file `name` with `content` in a fresh sub-folder `dir` of the writable folder.
    std::string makeFile(const std::string& dir, const std::string& name, const std::string& content = "x") {
        // Relies on writableDir() naming an existing or creatable place; create_directories
        // accepts a folder that is already there, so several files can go into one `dir`.
        const std::filesystem::path d = std::filesystem::path(writableDir()) / dir;
        std::filesystem::create_directories(d);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so a lookup made right after sees its content.
        std::ofstream(d / name) << content;
        return (d / name).string();
    }
};

TEST_F(ServicesTest, FirstSearchPathThatHasTheFileWins) {
    // Starts from an empty list, so that just the folders added below can answer a lookup.
    clearResourceSearchPaths();
    const std::string inA = makeFile("a", "shared.txt");
    // The path of this copy is dropped because it must lose: folder a is added before b, and the
    // search follows that order.
    makeFile("b", "shared.txt");
    const std::string onlyB = makeFile("b", "only_b.txt");
    addResourceSearchPath(writableDir() + "a");
    addResourceSearchPath(writableDir() + "b");
    EXPECT_EQ(fullPathForFilename("shared.txt"), inA);
    EXPECT_EQ(fullPathForFilename("only_b.txt"), onlyB);
    // A failed lookup gives an empty string rather than an error. It also prepares the last check,
    // which asks for the same name again.
    EXPECT_EQ(fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fullPathForFilename(inA), inA);  // an absolute path is taken as it is
    // A file that appears after a failed lookup is found once the paths change.
    const std::string later = makeFile("c", "missing.txt");
    addResourceSearchPath(writableDir() + "c");
    EXPECT_EQ(fullPathForFilename("missing.txt"), later);
}

TEST_F(ServicesTest, AliasResolvesToItsSubstitute) {
    const std::string file = makeFile("d", "real.png");
    addResourceSearchPath(writableDir() + "d");
    // The alias replaces the name before the search, so the result is the full path of real.png
    // although no file called asked.png was made.
    addResourceAlias("asked.png", "real.png");
    EXPECT_EQ(fullPathForFilename("asked.png"), file);
    // An alias does not promise a file. When the substitute cannot be found, the result is empty,
    // as for a plain missing name.
    addResourceAlias("gone.png", "also_missing.png");
    EXPECT_EQ(fullPathForFilename("gone.png"), "");
}

TEST_F(ServicesTest, RequestedNamesAreRecordedOnceEach) {
    // Names may have been recorded before the test body starts, so the checks count from this size
    // instead of from zero.
    const size_t before = requestedResourceNames().size();
    fullPathForFilename("one.png");
    fullPathForFilename("two.png");
    fullPathForFilename("one.png");
    const auto& names = requestedResourceNames();
    // Three lookups add two entries, because the second "one.png" is a duplicate. New names go to
    // the end in the order of their first request. The assertion stops the test here, before the
    // indexing below could run past the end.
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], "one.png");
    EXPECT_EQ(names[before + 1], "two.png");
}

TEST_F(ServicesTest, AudioGoesToTheBackendWithFullPathsAndClampedVolumes) {
    const std::string music = makeFile("s", "engine_test_music.mp3");
    // The spaces in this name must reach the backend unchanged.
    const std::string effect = makeFile("s", "engine test effect.mp3");
    addResourceSearchPath(writableDir() + "s");
    playBackgroundMusic("engine_test_music.mp3");
    playEffect("engine test effect.mp3");
    // A sound that cannot be found never reaches the backend: the list of effects below holds one
    // path, and the missing name turns up in the log.
    playEffect("no such sound.mp3");
    // Volumes are held within 0 to 1, so 1.5 becomes 1 and -1 becomes 0. The backend and the
    // getters must agree on the clamped value.
    setBackgroundMusicVolume(1.5f);
    setEffectsVolume(-1.0f);
    const auto& audio = backend().audio();
    EXPECT_EQ(audio.music, music);
    EXPECT_TRUE(audio.musicLooping);
    EXPECT_TRUE(audio.musicPlaying);
    EXPECT_EQ(audio.effects, std::vector<std::string>{effect});
    EXPECT_FLOAT_EQ(audio.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume, 0.0f);
    EXPECT_FLOAT_EQ(getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(getEffectsVolume(), 0.0f);
    EXPECT_TRUE(logged("no such sound.mp3"));
    stopBackgroundMusic();
    EXPECT_FALSE(backend().audio().musicPlaying);
}

TEST_F(ServicesTest, CaptureCompletesOnTheNextDrawnFrame) {
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({255, 255, 255, 255}));
    show(scene);
    int calls = 0;
    bool ok = false;
    std::string path;
    // The callback writes to locals through references, so it has to run before this test returns;
    // the step below makes that happen.
    captureScreen(
        [&](bool success, const std::string& p) {
            ++calls;
            ok = success;
            path = p;
        },
        "Saved_Image.png");
    // The call merely registers the request. There is no picture to save until a frame is drawn.
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, writableDir() + "Saved_Image.png");
    // Reads the size back from the saved file, which shows that a real PNG of the whole 640 x 1136
    // picture was written.
    EXPECT_EQ(platform::readPngSize(path), Size(640, 1136));
    // A second frame must not call back again: one request gives one answer.
    step();
    EXPECT_EQ(calls, 1);
}

TEST_F(ServicesTest, CaptureIntoAnUnwritablePlaceReportsFailure) {
    // Starts as true, so the false expected below can come from nothing but the callback.
    bool ok = true;
    int calls = 0;
    captureScreen(
        [&](bool success, const std::string&) {
            ok = success;
            ++calls;
        },
        "no/such/folder/shot.png");
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
}

TEST_F(ServicesTest, DialogsAndLinksAreRecorded) {
    messageBox("Title", "Message");
    EXPECT_TRUE(openURL("https://example.org/a"));
    // The backend's answer becomes the return value of openURL. A refused link is still recorded,
    // which is why both addresses are in the list at the end.
    backend().setOpenURLResult(false);
    EXPECT_FALSE(openURL("market://x"));
    ASSERT_EQ(backend().messageBoxes().size(), 1u);
    EXPECT_EQ(backend().messageBoxes()[0].first, "Title");
    EXPECT_EQ(backend().messageBoxes()[0].second, "Message");
    EXPECT_EQ(backend().openedURLs(), (std::vector<std::string>{"https://example.org/a", "market://x"}));
}

TEST_F(ServicesTest, AMessageBoxThePlatformCannotShowGoesToTheFallback) {
    std::vector<std::string> fallback;
    // The fallback is called when the backend says that it did not show the box, so the first
    // message below must not reach it.
    setMessageBoxFallback([&](const std::string& title, const std::string& message) {
        fallback.push_back(title + ": " + message);
    });
    messageBox("Shown", "by the platform");
    backend().setMessageBoxesShown(false);
    messageBox("Not shown", "by the platform");
    EXPECT_EQ(fallback, (std::vector<std::string>{"Not shown: by the platform"}));
    // The backend records a box even when it answers that it was not shown, hence two here against
    // one in the fallback.
    EXPECT_EQ(backend().messageBoxes().size(), 2u);

    setMessageBoxFallback(nullptr);  // none: only the log has it
    messageBox("Lost", "again");
    EXPECT_TRUE(logged("message box: not shown: Lost: again"));
    EXPECT_EQ(fallback.size(), 1u);
}

TEST_F(ServicesTest, WritablePathEndsWithASlashAndExists) {
    // The path is given without its final slash. The service adds it, so callers can append a file
    // name directly, and makes sure the folder exists.
    setWritablePath(writableDir() + "inner");
    EXPECT_EQ(getWritablePath(), writableDir() + "inner/");
    EXPECT_TRUE(std::filesystem::is_directory(getWritablePath()));
}

TEST_F(ServicesTest, SimulatedWallClockMovesOnlyWithSteps) {
    EXPECT_EQ(wallClockNow(), testsupport::kTestEpoch);
    // A step is a sixtieth of a second and the clock reports whole seconds, so 59 steps leave it
    // unchanged and the 60th adds one.
    step(59);
    EXPECT_EQ(wallClockNow(), testsupport::kTestEpoch);
    step();
    EXPECT_EQ(wallClockNow(), testsupport::kTestEpoch + 1);
    advanceWallClock(3600);
    EXPECT_EQ(wallClockNow(), testsupport::kTestEpoch + 3601);
    // A new start replaces the time gathered so far: the 3601 seconds are gone and the clock reads
    // exactly 1000.
    setWallClockStart(1000, true);
    EXPECT_EQ(wallClockNow(), 1000);
    // The tm_year field counts from 1900, so 125 stands for 2025.
    const std::tm tm = localTimeOf(testsupport::kTestEpoch);
    EXPECT_GE(tm.tm_year, 125);  // 2025 or 2026, whatever the local time zone
}

TEST_F(ServicesTest, RandomIsReproducibleFromItsSeed) {
    // Mixes the three kinds of draw into 15 values, so a kind that ignored the seed would very
    // likely break the comparison.
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) {
            v.push_back(randomInt(1, 6));
            v.push_back(randomReal(0.0, 1.0));
            v.push_back(crand());
        }
        return v;
    };
    seedRandom(42);
    const auto first = draw();
    // Uses the other seeding function on purpose: equal results show that csrand and seedRandom
    // set the same generator state.
    csrand(42);
    EXPECT_EQ(draw(), first);
    seedRandom(43);
    EXPECT_NE(draw(), first);
}

TEST_F(ServicesTest, RandomStaysInItsRanges) {
    std::set<int> dice;
    // With 600 rolls, the chance that a face of the die never comes up is negligible, so the check
    // for six distinct values is dependable.
    for (int i = 0; i < 600; ++i) {
        const int d = randomInt(1, 6);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
        dice.insert(d);
        // The integer range includes both ends, while the real range excludes its upper one: 3.0
        // itself must not appear.
        const double r = randomReal(-2.0, 3.0);
        ASSERT_GE(r, -2.0);
        ASSERT_LT(r, 3.0);
        const int c = crand();
        ASSERT_GE(c, 0);
        ASSERT_LE(c, RAND_MAX);
    }
    EXPECT_EQ(dice.size(), 6u);
    EXPECT_EQ(randomInt(4, 4), 4);
}

TEST_F(ServicesTest, LogFormatsOneLineForTheSink) {
    // The final newline is removed before the line reaches the sink. 0.25 is exact in binary and
    // lies halfway, so `%.1f` rounds it to the even digit, 0.2.
    log("score %d of %s (%.1f)\n", 3, "ten", 0.25);
    ASSERT_FALSE(logLines().empty());
    EXPECT_EQ(logLines().back(), "score 3 of ten (0.2)");
    // Long enough to show that a message of 3000 characters is not cut.
    const std::string big(3000, 'x');
    log("%s", big.c_str());
    EXPECT_EQ(logLines().back(), big);
}

TEST_F(ServicesTest, ResetServicesForgetsPathsAliasesAndVolumes) {
    // A value other than the default, so that the return to 1.0 after the reset is visible.
    setEffectsVolume(0.3f);
    resetServices();
    // This lookup fails because the search paths are gone, yet it is recorded. It is the one name
    // counted in the last check.
    EXPECT_EQ(fullPathForFilename("Cubano-Regular.ttf"), "");
    EXPECT_FLOAT_EQ(getEffectsVolume(), 1.0f);
    EXPECT_TRUE(requestedResourceNames().size() == 1u);
}

}  // namespace
