// The dead-end notice on the real screen: it appears a second after the word
// that leaves a board no order of the remaining words can clear, Undo and
// Reset take it away, and a board that can still be cleared never shows it.

#include <string>
#include <utility>
#include <vector>

#include "PlayFixture.h"
#include "engine/Label.h"
#include "puzzle/LevelCheck.h"

namespace puzzletest {
namespace {

class DeadEnd : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/DeadEnds.plist");
    }
    bool shown() const { return screen->deadEndNoticeShown(); }
    std::string noticeText() const {
        for (const auto& child : screen->hud.deadEndNotice->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        return {};
    }
};

struct Step {
    std::vector<int> cells;  // traced, at the cells the tiles stand in then
    bool deadEnd;            // whether the notice shows after this word
};
struct Case {
    const char* what;
    int puzzle;
    std::vector<Step> steps;
};
const Case kCases[] = {
    {"BcFirstStrandsA", 1, {{{4, 7}, true}}},
    {"AdFirstClearsTheBoard", 1, {{{1, 2}, false}, {{4, 7}, false}}},
    {"AWordThatBlocksNothingThenTheBlockingOne", 2, {{{3, 6, 9}, false}, {{4, 7}, true}}},
    {"BcInTheColumnThatBlocksNothing", 3, {{{3, 6}, false}, {{1, 2}, false}}},
    {"BcInTheColumnThatStrandsA", 3, {{{4, 7}, true}}},
    {"EveryOrderClears", 4, {{{4, 5, 6}, false}, {{7, 8, 9}, false}}},
};

class DeadEndOrder : public DeadEnd, public ::testing::WithParamInterface<Case> {};

TEST_P(DeadEndOrder, TheNoticeFollowsTheBoardWordByWord) {
    const Case& c = GetParam();
    open(1, 1, c.puzzle);
    int found = 0;
    for (const Step& step : c.steps) {
        std::vector<engine::Vec2> points;
        for (int q : step.cells) points.push_back(cellPoint(q));
        EngineFixture::trace(points);
        ASSERT_EQ(screen->board.found_word_count, ++found);
        advance(0.9);
        EXPECT_FALSE(shown()) << "shown before its second";
        advance(0.3);
        EXPECT_EQ(shown(), step.deadEnd) << "after word " << found;
        advance(1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, DeadEndOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(DeadEnd, UndoAndResetTakeTheNoticeAway) {
    open(1, 1, 1);
    trace({4, 7});
    advance(1.2);
    ASSERT_TRUE(shown());
    EXPECT_EQ(noticeText(), "No way to clear the board from here: Undo or Reset");
    tapBar(2);
    advance(1.0);
    EXPECT_FALSE(shown());
    // Taken the way that clears, the board shows nothing.
    trace({1, 2});
    advance(2.0);
    EXPECT_FALSE(shown());
    tapBar(2);
    advance(1.0);

    trace({4, 7});
    advance(1.2);
    ASSERT_TRUE(shown());
    tapBar(3);
    advance(4.0);
    EXPECT_FALSE(shown());
}

TEST_F(DeadEnd, TheNoticeCountsNothingAndWritesNothing) {
    open(1, 1, 1);
    trace({4, 7});
    advance(0.5);
    const auto before = store().allEntries();
    advance(1.5);
    ASSERT_TRUE(shown());
    EXPECT_EQ(screen->board.attempt_count, 1);
    const auto after = store().allEntries();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].value, before[i].value) << after[i].key;
    }
    // A hidden word found on the stranded board changes nothing about it.
    trace({5, 6});
    advance(1.0);
    EXPECT_TRUE(shown());
}

// The search itself, on boards the screen does not reach: a "No" is certain,
// a search that cannot finish says so.
TEST(ClearableFrom, AnswersYesNoOrUnknown) {
    using puzzle::Clearable;
    struct Row {
        const char* what;
        std::string name;
        std::vector<std::string> words;
        uint64_t removed;
        int budget;
        Clearable expected;
    };
    const uint64_t bc = (uint64_t{1} << 3) | (uint64_t{1} << 6);  // cells 4 and 7
    const std::vector<Row> rows = {
        {"start", "ADGBEHCFI", {"AD", "BC"}, 0, 1000, Clearable::Yes},
        {"A stranded", "ADGBEHCFI", {"AD"}, bc, 1000, Clearable::No},
        {"nothing left", "ADGBEHCFI", {}, bc, 1000, Clearable::Yes},
        {"lower case", "adgbehcfi", {"ad"}, 0, 1000, Clearable::Yes},
        {"no budget", "ADGBEHCFI", {"AD"}, bc, 0, Clearable::Unknown},
        {"not a square board", "ADGBE", {"AD"}, 0, 1000, Clearable::Unknown},
        // 8 x 8 of A: AAAA has far more tracings than are tried, so a failure
        // there proves nothing.
        {"too many tracings", std::string(64, 'A'), {"AAAA", "B"}, 0, 100000, Clearable::Unknown},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(puzzle::clearableFrom(r.name, r.words, r.removed, r.budget), r.expected) << r.what;
    }
}

}  // namespace
}  // namespace puzzletest
