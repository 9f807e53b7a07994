// Whether level data can be played: one puzzle's strings, the order the
// words can be found in under gravity, and a whole file's structure.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Plist.h"
#include "puzzle/LevelCheck.h"

namespace {

struct PuzzleCase {
    const char* what;
    const char* name;
    const char* words;
    const char* hidden;
    const char* problem;  // a part of the first problem, or nullptr: playable
};

TEST(LevelCheck, APuzzleIsPlayableOnlyWithASquareBoardAndWordsThatCanAllBeFound) {
    const std::string eightyOne(81, 'A');
    const PuzzleCase cases[] = {
        {"2 x 2, one word", "OTSM", "MOST", "TOMS", nullptr},
        {"lower case letters", "otsm", "most", "", nullptr},
        {"4 x 4, four words", "BEARLIONWOLFDEER", "BEAR*LION*WOLF*DEER", "", nullptr},
        // AB over CD: CB needs A gone first... C (bottom left) and B (top
        // right) touch diagonally, so any order works; DA likewise.
        {"diagonals", "ABCD", "CB*DA", "", nullptr},
        // Top row XY over bottom row AB: "AX" and "BY" are columns; once both
        // are found nothing is left. "XYAB" as one word runs X, Y, then down to B, A.
        {"one word through the whole board", "XYAB", "XYBA", "", nullptr},
        // C Q Q / Q Z Z / A T Z: CAT can be traced only once QQQ is gone and
        // the C has fallen onto the A.
        {"a word that appears only after another falls", "CQQQZZATZ", "CAT*QQQ*ZZZ", "", nullptr},
        {"a 1-letter board", "A", "A", "", "the board has 1 letter;"},
        {"a board of 5 letters", "ABCDE", "AB", "", "the board has 5 letters"},
        {"81 letters", eightyOne.c_str(), "AA", "", "the board has 81 letters"},
        {"a digit on the board", "AB1D", "AB", "", "holds '1', not a letter"},
        {"no words", "ABCD", "", "", "no words"},
        {"an empty word", "ABCD", "AB**CD", "", "word 2 is empty"},
        {"eleven words", "ABCDEFGHIJKLMNOP", "AB*BC*CD*DE*EF*FG*GH*HI*IJ*JK*KL", "", "11 words"},
        {"a word with a blank", "ABCD", "A B", "", "holds ' '"},
        {"a word longer than the board", "ABCD", "ABCDA", "", "longer than the board"},
        {"a word not on the board", "ABCD", "AB*XY", "", "not on the board: XY"},
        // Both words need the one A.
        {"words that share the only tile", "ABCD", "AB*AC", "", "cannot all be traced"},
        {"a hidden word with a digit", "ABCD", "AB", "C4", "hidden word C4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problems = puzzle::puzzleProblems(c.name, c.words, c.hidden);
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
}

TEST(LevelCheck, TheOrderFoundTracesEachWordOnTheBoardTheOthersLeft) {
    const std::vector<std::string> words = {"CAT", "QQQ", "ZZZ"};
    const auto order = puzzle::solveOrder("CQQQZZATZ", words, 100000);
    ASSERT_EQ(order.size(), 3u);
    const auto at = [&](const char* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at("QQQ"), at("CAT"));

    // A budget too small to decide says so.
    bool exhausted = false;
    EXPECT_TRUE(puzzle::solveOrder("CQQQZZATZ", words, 1, &exhausted).empty());
    EXPECT_TRUE(exhausted);
}

TEST(LevelCheck, AFileNamesWherePuzzlesAreMissingOrUnplayable) {
    const std::string text =
        "<plist version=\"1.0\"><dict><key>Levels</key><dict>"
        "<key>Level_1</key><dict><key>Sub_level_1</key><dict>"
        "<key>sub_level_Sub_1</key><dict><key>Name</key><string>A</string>"
        "<key>Main_name</key><string>A</string><key>Hide_String</key><string></string></dict>"
        "<key>sub_level_Sub_2</key><dict><key>Main_name</key><string>AB</string></dict>"
        "</dict></dict></dict></dict></plist>";
    const engine::PlistResult parsed = engine::parsePlistText(text, "levels.plist");
    ASSERT_TRUE(parsed.root) << parsed.error;
    const auto problems = puzzle::levelDataProblems(*parsed.root);
    ASSERT_GE(problems.size(), 4u);
    EXPECT_EQ(problems[0],
              "Level_1/Sub_level_1/sub_level_Sub_1: the board has 1 letter; it needs 4, 9, 16, 25, "
              "36, 49 or 64");
    EXPECT_EQ(problems[1], "Level_1/Sub_level_1/sub_level_Sub_2: no \"Name\" string");
    EXPECT_EQ(problems[2], "Level_1/Sub_level_1/sub_level_Sub_3: missing");
    EXPECT_EQ(problems.back(), "Level_5: missing");

    const engine::PlistResult noLevels = engine::parsePlistText("<plist><dict/></plist>", "x");
    ASSERT_TRUE(noLevels.root);
    EXPECT_EQ(puzzle::levelDataProblems(*noLevels.root),
              std::vector<std::string>{"the root dictionary has no \"Levels\" dictionary"});
}

}  // namespace
