// The quests screen through its real touches in simulated time, on a level
// file of its own whose quest targets are the table's notice values.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "app/Loading_Screen.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "puzzle/play_area.h"
#include "quests/QuestTable.h"
#include "quests/Quest_View.h"
#include "ui/Metrics.h"

namespace screentest {
namespace {

using engine::Vec2;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// The key the quest's counter reads (the package totals for the package quests).
std::string counterKey(int q) {
    // The row is used without a null check, so q must be a quest the table holds. Package quests
    // that read the same total share one key: a medal count set for quest 20 also counts for quest
    // 17, since both read package 3.
    const quests::QuestRow* row = quests::questRow(q);
    if (row->counter == quests::QuestCounter::PackageMedals)
        return game::packageMedalTotalKey(row->counterPackage);
    if (row->counter == quests::QuestCounter::PackageStars)
        return game::packageStarTotalKey(row->counterPackage);
    return game::questScoreKey(q);
}

void setCounter(int q, int value) {
    store().setIntegerForKey(counterKey(q), value);
    store().flush();
}

void setDone(int q) {
    store().setBoolForKey(game::questDoneKey(q), true);
    store().flush();
}

// writeLevelFile writes this same value as the quest's "Number", so a counter set to target(q) is
// just enough to make the quest claimable.
int target(int q) {
    return quests::questRow(q)->noticeAt;
}

// Every label text under `node`, depth first.
void collectTexts(const engine::Node* node, std::vector<std::string>& out) {
    // The walk starts at the children, so a label passed in as the root does not contribute its
    // own text.
    for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<const engine::Label*>(child.get())) out.push_back(label->getString());
        collectTexts(child.get(), out);
    }
}

std::vector<std::string> textsOf(const engine::Node* node) {
    std::vector<std::string> out;
    collectTexts(node, out);
    return out;
}

// Compares whole strings, so a label that merely contains the text does not match.
bool hasText(const engine::Node* node, const std::string& text) {
    for (const auto& t : textsOf(node))
        if (t == text) return true;
    return false;
}

class QuestsScreenTest : public ScreenFixture {
  protected:
    void SetUp() override {
        // The base goes first because it resets the game state and reopens the store in memory;
        // anything prepared before that could be lost.
        ScreenFixture::SetUp();
        quests::resetQuestTableState();
        writeLevelFile({});
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        quests::resetQuestTableState();
    }

    // A level file with only the "Quest" part: targets from the table,
    // "Quest q line k" texts; the quests in `withoutTarget` have no "Number".
    void writeLevelFile(const std::set<int>& withoutTarget) {
        const std::string path = writableDir() + "quests.plist";
        std::ofstream file(path);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             << "<key>Levels</key><dict/><key>Quest</key><dict>";
        for (int q = 1; q <= quests::kQuestCount; ++q) {
            file << "<key>Quest_" << q << "</key><dict>";
            // A quest left without "Number" has no target to reach. The row test uses this to get
            // a quest that can be claimed with no counter set.
            if (!withoutTarget.count(q)) file << "<key>Number</key><string>" << target(q) << "</string>";
            for (int k = 1; k <= 5; ++k)
                file << "<key>String_" << k << "</key><string>Quest " << q << " line " << k << "</string>";
            file << "</dict>";
        }
        file << "</dict></dict></plist>\n";
        // Closed by hand because the stream would otherwise flush its last text only at the end of
        // the function, after the path has been handed over.
        file.close();
        game::setLevelInfoPath(path);
    }

    // Returns nullptr when the running screen is not a Quest_View. Counters, done flags and the
    // level file are set before this call in the tests, so that the new screen is built from them.
    Quest_View* openQuests() {
        show(Quest_View::createScene());
        advance(1.1);  // the back key answers from 1 s on
        return runningScreen<Quest_View>();
    }
    // Taps the middle of the quest's row, scrolled into view first.
    void tapRow(Quest_View* screen, int q) {
        engine::ScrollView* list = screen->list();
        const engine::Sprite* row = screen->row(q);
        const float rowTop = row->getPositionY() + row->getContentSize().height / 2;
        // Puts the row's top edge 10 units below the top of the view. With a view 740 high and a
        // row top at 3190 the offset is 740 - 3190 - 10 = -2460, and the edge lands at 3190 - 2460
        // = 730.
        list->setContentOffset({0.0f, list->getViewSize().height - rowTop - 10.0f});
        tapNode(row);
    }
    // Names the running screen without needing its class, so one test can expect different screens
    // from a table. Without a scene or a child it gives "", which still compares as a string.
    const char* runningType() {
        auto* scene = director().getRunningScene();
        return scene && scene->getChildrenCount() > 0 ? scene->getChildren().front()->typeName() : "";
    }
};

// One starting state and the row order it must give. The first entry of order is the top row. The
// two sets sort themselves, so the way their numbers are listed has no effect.
struct OrderCase {
    const char* name;
    std::set<int> claimable, done;
    std::vector<int> order;
};

// GoogleTest finds this overload by the argument's type and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class QuestOrder : public QuestsScreenTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(QuestOrder, ClaimableFirstThenInProgressThenDoneFromTheBottomUp) {
    const OrderCase& c = GetParam();
    for (int q : c.claimable) setCounter(q, target(q));
    for (int q : c.done) setDone(q);  // whatever the counter says
    Quest_View* screen = openQuests();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(std::vector<int>(screen->order().begin(), screen->order().end()), c.order);
    char counter[8];
    std::snprintf(counter, sizeof counter, "%02d/20", static_cast<int>(c.done.size()));
    EXPECT_EQ(screen->doneCounter()->getString(), counter);

    for (int slot = 1; slot <= 20; ++slot) {
        // Slots count from 1 at the top, while the vector counts from 0.
        const int q = c.order[static_cast<size_t>(slot - 1)];
        SCOPED_TRACE("quest " + std::to_string(q));
        const engine::Sprite* row = screen->row(q);
        EXPECT_EQ(screen->slotOf(q), slot);
        // Rows are 160 apart and y grows upwards: slot 1 sits at 75 + 160 * 19 = 3115 and slot 20
        // at 75.
        EXPECT_FLOAT_EQ(row->getPositionY(), 75.0f + 160.0f * static_cast<float>(20 - slot));
        // Done wins over claimable: 20 is a done row, 10 a claimable one and 0 one still in
        // progress.
        const int tag = c.done.count(q) ? 20 : c.claimable.count(q) ? 10 : 0;
        EXPECT_EQ(row->getTag(), tag);
        // A claimable row keeps the same picture as one in progress, so its tag and the "GET!"
        // label are what tell the two apart.
        EXPECT_EQ(row->getTextureName(), tag == 20 ? "Quest_Dark_Penal.png" : "Quest_Up_Penal.png");
        EXPECT_EQ(hasText(row, "GET!"), tag == 10);
    }
    // The list opens at its top.
    EXPECT_FLOAT_EQ(screen->list()->getScrollContentSize().height, 3290.0f);
    // The offset is -2550, which brings the content's top edge at 3290 to 740, the top of the
    // view.
    EXPECT_FLOAT_EQ(screen->list()->getContentOffset().y, 740.0f - 3290.0f);
}

// Claimable and unfinished quests each run upwards by number, while done quests run downwards,
// which leaves quest 1 last. In SeveralDone the claimable 4 and 19 lead, the unfinished ones
// follow from 3 to 20, and 5, 2, 1 close the list. The names become part of the test names, so
// they must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Quests, QuestOrder,
    ::testing::Values(OrderCase{"Example", {3, 7}, {1}, {3,  7,  2,  4,  5,  6,  8,  9,  10, 11,
                                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 1}},
                      OrderCase{"FreshStart", {}, {}, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                       11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
                      OrderCase{"SeveralDone", {19, 4}, {2, 5, 1}, {4,  19, 3,  6,  7,  8,  9,  10, 11, 12,
                                                                    13, 14, 15, 16, 17, 18, 20, 5,  2,  1}},
                      OrderCase{"AllDone",
                                {},
                                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                                {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(QuestsScreenTest, RowsShowTheCounterAgainstTheTargetAndABarThatNeverOverflows) {
    struct Case {
        int quest, counter;
        int tag;
        float bar;         // the green bar's x scale
        const char* text;  // the counter text, or "GET!"
        float textSize;
    };
    // The bar is counter / target held between 0 and 1, so 37 still gives 1 and -4 gives 0, while
    // the text shows the raw counter. The text size does not follow the length of the text:
    // "0/400" and "-4/30" both have five characters but expect 20 and 30.
    const Case cases[] = {
        {2, 3, 0, 3.0f / 7.0f, "3/7", 30}, {7, 121, 0, 121.0f / 400.0f, "121/400", 20},
        {15, 0, 0, 0.0f, "0/400", 20},     {9, 20, 10, 1.0f, "GET!", 30},
        {17, 37, 10, 1.0f, "GET!", 30},  // past the target: a full bar
        {5, -4, 0, 0.0f, "-4/30", 30},   // a counter below 0, which no play writes: an empty bar
    };
    for (const Case& c : cases) setCounter(c.quest, c.counter);
    // Overwrites the file from SetUp, and must come before the screen opens to have an effect on
    // its rows.
    writeLevelFile({12});  // quest 12's target is missing: claimable at once, with a full bar
    Quest_View* screen = openQuests();
    auto check = [&](int quest, int tag, float bar, const std::string& text, float size) {
        SCOPED_TRACE("quest " + std::to_string(quest));
        const engine::Sprite* row = screen->row(quest);
        EXPECT_EQ(row->getTag(), tag);
        const engine::Node* fill = nullptr;
        // The green fill is the first child of the sprite that shows the box picture, so the
        // search goes by texture name. A change to that picture or to the order of its children
        // must be followed here.
        for (const auto& child : row->getChildren())
            if (auto* s = dynamic_cast<const engine::Sprite*>(child.get());
                s && s->getTextureName() == "level_penal_box_1.png")
                fill = s->getChildren().front().get();
        // ASSERT returns from this lambda alone, so the remaining quests are still checked after a
        // failure.
        ASSERT_NE(fill, nullptr);
        // The fill grows in width and keeps its full height, so the y scale must stay 1 even for
        // an empty bar.
        EXPECT_NEAR(fill->getScaleX(), bar, 1e-5f);
        EXPECT_FLOAT_EQ(fill->getScaleY(), 1.0f);
        bool found = false;
        // Walks the tree by hand instead of calling hasText, because the label itself is needed to
        // read its font size.
        std::vector<const engine::Node*> nodes{row};
        while (!nodes.empty()) {
            const engine::Node* n = nodes.back();
            nodes.pop_back();
            for (const auto& child : n->getChildren()) nodes.push_back(child.get());
            if (auto* label = dynamic_cast<const engine::Label*>(n); label && label->getString() == text) {
                found = true;
                EXPECT_FLOAT_EQ(label->getStyle().fontSize, size);
            }
        }
        EXPECT_TRUE(found) << text;
        EXPECT_TRUE(hasText(row, "Quest " + std::to_string(quest) + " line 1"));
    };
    for (const Case& c : cases) check(c.quest, c.tag, c.bar, c.text, c.textSize);
    check(12, 10, 1.0f, "GET!", 30);
    // These are 9, 12 and 17. Quest 20 reads the same medal total as quest 17, but 37 is below its
    // 50, so it stays in progress.
    EXPECT_EQ(screen->claimableCount(), 3);
    EXPECT_EQ(screen->order()[0], 9);
    EXPECT_EQ(screen->order()[1], 12);
    EXPECT_EQ(screen->order()[2], 17);
}

// The detail panel's destination button, by the quest and the progress that opens its place.
struct DestinationCase {
    const char* name;
    int quest;
    std::vector<std::pair<std::string, int>> progress;  // stored before the screen opens
    const char* picture;
    // On this button 20 marks the inactive state, whereas on a row the same number marks a done
    // quest.
    int tag;
    const char* leadsTo;  // the screen opened, "" when the button does nothing
    int L, S, P;          // lavel_int, sub_level_int, Sub_level_sub_int afterwards (0: not checked)
    int questLevel;       // Quest_level_int afterwards
};

void PrintTo(const DestinationCase& c, std::ostream* os) {
    *os << c.name;
}

class Destination : public QuestsScreenTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(Destination, LeadsWhereTheQuestIsAdvancedOnceItsPlaceIsOpen) {
    const DestinationCase& c = GetParam();
    for (const auto& [key, value] : c.progress) {
        store().setIntegerForKey(key, value);
        store().flush();
    }
    // Start values that no active case expects afterwards: Quest_level_int must move away from 1,
    // and the three numbers can match only if the tap wrote them. In the inactive cases the 1 must
    // survive.
    Quest_level_int = 1;
    lavel_int = sub_level_int = Sub_level_sub_int = 0;
    Quest_View* screen = openQuests();
    tapRow(screen, c.quest);
    // The lock is taken by the tap itself, before the panel has arrived. It is free again 1.1 s
    // later, when the panel stands in place and its button can be tapped.
    EXPECT_TRUE(screen->tapLocked());
    advance(0.5);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_EQ(screen->panelIndex(), c.quest);
    EXPECT_FALSE(screen->list()->isTouchEnabled()) << "the list does not scroll under a panel";
    engine::Sprite* button = screen->destinationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTextureName(), c.picture);
    EXPECT_EQ(button->getTag(), c.tag);
    EXPECT_TRUE(hasText(screen->panel(), "Quest " + std::to_string(c.quest) + " line 4"));
    advance(0.6);  // in place, lock free
    EXPECT_NEAR(screen->panel()->getPositionY(), GameLayerPositionY, 0.01f);
    EXPECT_FALSE(screen->tapLocked());

    tapNode(button);
    if (*c.leadsTo == '\0') {
        // Waits well beyond the 0.6 s an active button gets below, so a delayed change of screen
        // would show up here.
        advance(1.5);
        EXPECT_EQ(runningScreen<Quest_View>(), screen);
        EXPECT_TRUE(issubPopupOpen) << "the inactive button leaves the panel open";
        EXPECT_FALSE(screen->tapLocked());
        EXPECT_EQ(Quest_level_int, 1);
        return;
    }
    // The tap records the level and closes the popup state at once; the new screen follows within
    // 0.6 s.
    EXPECT_EQ(Quest_level_int, c.questLevel);
    EXPECT_FALSE(issubPopupOpen);
    advance(0.6);
    EXPECT_STREQ(runningType(), c.leadsTo);
    // A zero here skips all three comparisons, not just the first.
    if (c.L != 0) {
        EXPECT_EQ(lavel_int, c.L);
        EXPECT_EQ(sub_level_int, c.S);
        EXPECT_EQ(Sub_level_sub_int, c.P);
    }
    // The ad selector is checked on the way through the loading screen and not for a direct jump
    // to the puzzle.
    if (std::string(c.leadsTo) == "Loading_Screen") {
        EXPECT_EQ(AdWhichDisplay, 1);
    }
}

// The two stored puzzle counts. Quest 2 leads to puzzle 12 and needs 12 under the first key; quest
// 8 leads to puzzle 20 but is already open at 10 under the second.
const std::string kU11 = "Save_Format_Int_1_1_1_1001";
const std::string kU21 = "Save_Format_Int_2_1_1_1001";

// Cases come in pairs around each limit: level_info_1 at 1 and 2, the puzzle count at 11 and 12 or
// at 9 and 10. Quest 8 needs both conditions, so a count of 15 does not help while package 2 is
// closed. The package buttons' tags 3, 4 and 5 equal the Quest_level_int they leave behind, two
// more than the package number; the puzzle buttons carry the quest number and leave 10.
INSTANTIATE_TEST_SUITE_P(
    Quests, Destination,
    ::testing::Values(
        DestinationCase{"Package1AlwaysOpen", 1, {}, "GO-TO-THISE-MODE.png", 3, "Loading_Screen", 1, 0, 0, 3},
        DestinationCase{
            "Package2Closed", 9, {{"level_info_1", 1}}, "GO-TO-THISE-MODE_1.png", 20, "", 0, 0, 0, 1},
        DestinationCase{"Package2Open",
                        9,
                        {{"level_info_1", 2}},
                        "GO-TO-THISE-MODE.png",
                        4,
                        "Loading_Screen",
                        2,
                        0,
                        0,
                        4},
        DestinationCase{"Quest13OpensWithPackage2",
                        13,
                        {{"level_info_1", 2}},
                        "GO-TO-THISE-MODE.png",
                        4,
                        "Loading_Screen",
                        2,
                        0,
                        0,
                        4},
        DestinationCase{"Package3Open",
                        20,
                        {{"level_info_1", 9}, {"level_info_2", 3}},
                        "GO-TO-THISE-MODE.png",
                        5,
                        "Loading_Screen",
                        3,
                        0,
                        0,
                        5},
        DestinationCase{
            "PuzzleNotYetUnlocked", 2, {{kU11, 11}}, "GO-TO-THISE-LEVEL_1.png", 20, "", 0, 0, 0, 1},
        DestinationCase{
            "PuzzleUnlocked", 2, {{kU11, 12}}, "GO-TO-THISE-LEVEL.png", 2, "play_area", 1, 1, 12, 10},
        DestinationCase{"Quest8AtPuzzle10NotLocked",
                        8,
                        {{"level_info_1", 2}, {kU21, 10}},
                        "GO-TO-THISE-LEVEL.png",
                        8,
                        "play_area",
                        2,
                        1,
                        20,
                        10},
        DestinationCase{"Quest8BeforePuzzle10",
                        8,
                        {{"level_info_1", 2}, {kU21, 9}},
                        "GO-TO-THISE-LEVEL_1.png",
                        20,
                        "",
                        0,
                        0,
                        0,
                        1},
        DestinationCase{"Quest8WithPackage2Closed",
                        8,
                        {{"level_info_1", 1}, {kU21, 15}},
                        "GO-TO-THISE-LEVEL_1.png",
                        20,
                        "",
                        0,
                        0,
                        0,
                        1}),
    [](const auto& info) { return info.param.name; });

TEST_F(QuestsScreenTest, ClosingTheDetailOrTheHelpGivesTheListBack) {
    Quest_View* screen = openQuests();
    tapRow(screen, 4);
    advance(1.2);
    // Holding a share keeps the node alive after it has removed itself, so its parent can still be
    // asked for below.
    const std::shared_ptr<engine::Node> panel = screen->panel()->shared_from_this();
    tapNode(screen->panelCloseButton());
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_TRUE(screen->list()->isTouchEnabled());
    // Times since the close tap: at 0.65 s the panel has not moved, at 1.25 s it is gone with the
    // lock still held, and at 1.6 s the lock is free.
    advance(0.65);
    EXPECT_NEAR(panel->getPositionY(), GameLayerPositionY, 0.01f) << "the panel waits 0.7 s";
    advance(0.6);
    EXPECT_EQ(panel->getParent(), nullptr) << "then slides away and removes itself";
    EXPECT_TRUE(screen->tapLocked()) << "the lock is held 1.5 s";
    advance(0.35);
    EXPECT_FALSE(screen->tapLocked());

    // The help button opens the help; its OK closes it.
    tapNode(screen->helpButton());
    advance(0.5);
    EXPECT_EQ(screen->panelIndex(), Quest_View::kHelpPanel);
    // The help has an OK button and no close button, so its way out differs from that of a quest's
    // detail.
    ASSERT_NE(screen->panelOkButton(), nullptr);
    EXPECT_EQ(screen->panelCloseButton(), nullptr);
    advance(0.6);
    tapNode(screen->panelOkButton());
    EXPECT_FALSE(issubPopupOpen);
    advance(1.6);
    EXPECT_FALSE(screen->tapLocked());
    EXPECT_EQ(screen->panel(), nullptr);
    EXPECT_EQ(runningScreen<Quest_View>(), screen);
}

TEST_F(QuestsScreenTest, ADragOfTenUnitsOrMoreOrATapOutsideTheListOpensNothing) {
    struct Case {
        float dy;
        bool opens;
    };
    // The limit is 10 units in either direction: 9 and -9.5 still count as a tap, 10 and -10 do
    // not.
    for (const Case& c : {Case{0, true}, Case{9, true}, Case{-9.5f, true}, Case{10, false}, Case{-10, false},
                          Case{60, false}}) {
        SCOPED_TRACE("moved " + std::to_string(c.dy));
        Quest_View* screen = openQuests();
        // The list opens at its top, so the first row is visible and can be touched without
        // scrolling.
        const engine::Sprite* row = screen->row(screen->order()[0]);
        const engine::Rect box = row->getBoundingBox();
        const Vec2 start = row->getParent()->convertToWorldSpace({box.midX(), box.midY()});
        touchDown(start);
        // Moving in two steps makes the total count: a drag of 10 consists of two moves of 5, each
        // below the limit by itself.
        touchMove(start + Vec2(0, c.dy / 2));
        touchMove(start + Vec2(0, c.dy));
        touchUp(start + Vec2(0, c.dy));
        EXPECT_EQ(screen->tapLocked(), c.opens);
        advance(0.6);
        EXPECT_EQ(issubPopupOpen, c.opens);
        // The flag is global and outlives the screen, so it is cleared by hand before the next
        // pass opens a new one over the old panel.
        issubPopupOpen = false;
    }
    // Just below the list's frame, where the rows below the visible ones would be.
    Quest_View* screen = openQuests();
    const engine::Node* frame = screen->list()->getParent();
    const Vec2 below = frame->getParent()->convertToWorldSpace(
        {frame->getBoundingBox().midX(), frame->getBoundingBox().minY() - 20});
    tap(below);
    advance(0.6);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_FALSE(screen->tapLocked());
}

TEST_F(QuestsScreenTest, AClaimAddsItsHintsOnceAndSurvivesARestart) {
    const std::string savePath = writableDir() + "save.db";
    // A store on disk replaces the in-memory one so that the restart below has something to read.
    // It must be opened before the hints and counters are written, or they would go to the other
    // store.
    store().open(savePath);
    game::addHints(10);
    setCounter(20, 50);   // 50 medals in package 3
    setCounter(1, 1);     // and one in package 1
    Quest_level_int = 0;  // back to a new quests screen after the claim

    Quest_View* screen = openQuests();
    EXPECT_EQ(screen->order()[0], 1);
    EXPECT_EQ(screen->order()[1], 17);  // 20 medals: package 3's other medal quest
    EXPECT_EQ(screen->order()[2], 20);
    tapRow(screen, 20);
    tapRow(screen, 20);  // a second tap while the first holds the lock
    // The row turns done on the tap, before the claim button has paid anything; the hints are
    // still 10 at this point.
    EXPECT_EQ(screen->row(20)->getTag(), Quest_View::kDoneTag) << "the row takes no second tap";
    advance(0.5);
    // The index goes with the size of the reward: 105 for 5 hints here, 101 for the single hint of
    // quest 1 below.
    EXPECT_EQ(screen->panelIndex(), 105);
    EXPECT_EQ(screen->claimingQuest(), 20);
    EXPECT_TRUE(hasText(screen->panel(), "5 NEW Hints!"));
    EXPECT_TRUE(hasText(screen->panel(), "NOW YOU HAVE 10 HINTS"));
    advance(0.6);
    ASSERT_NE(screen->claimButton(), nullptr);
    tapNode(screen->claimButton());
    // The second tap must not pay again: 10 + 5 gives 15, not 20.
    tapNode(screen->claimButton());
    EXPECT_EQ(game::hintBalance(), 15);
    EXPECT_TRUE(store().getBoolForKey("Quest_Complate_20"));
    pressBack();  // no panel counts as open any more: the back key leaves the same way
    advance(0.9);
    Quest_View* next = runningScreen<Quest_View>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, screen);
    EXPECT_EQ(game::hintBalance(), 15);
    EXPECT_EQ(next->doneCounter()->getString(), "01/20");
    // Index 19 is the bottom slot, where the sole done quest belongs.
    EXPECT_EQ(next->order()[19], 20);
    EXPECT_EQ(next->order()[0], 1);

    // Quest 1 adds 1.
    advance(0.6);  // the fade has ended
    tapRow(next, 1);
    advance(1.1);
    EXPECT_EQ(next->panelIndex(), 101);
    tapNode(next->claimButton());
    EXPECT_EQ(game::hintBalance(), 16);

    // A restart: the store read again from its file.
    store().open(":memory:");
    store().open(savePath);
    quests::resetQuestTableState();
    Quest_View* after = openQuests();
    // 10 to start with, 5 from quest 20 and 1 from quest 1.
    EXPECT_EQ(game::hintBalance(), 16);
    EXPECT_EQ(after->doneCounter()->getString(), "02/20");
    EXPECT_EQ(after->row(20)->getTag(), Quest_View::kDoneTag);
    EXPECT_EQ(after->row(1)->getTag(), Quest_View::kDoneTag);
    tapRow(after, 20);
    advance(1.2);
    EXPECT_FALSE(issubPopupOpen) << "a done row opens nothing";
    EXPECT_FALSE(after->tapLocked());
    EXPECT_EQ(game::hintBalance(), 16);
}

struct LeaveCase {
    int questLevel;
    const char* opens;
    int L;  // lavel_int afterwards
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << "Quest_level_int " << c.questLevel;
}

class Leave : public QuestsScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, TheBackButtonGoesWhereTheQuestsScreenWasOpenedFrom) {
    const LeaveCase& c = GetParam();
    Quest_level_int = c.questLevel;
    // Starts at 2 so that a change is visible: Quest_level_int 3 must turn it into 1 and 5 must
    // turn it into 3, while 0, 1, 7 and 10 must end with 2.
    lavel_int = 2;
    Quest_View* screen = openQuests();
    tapNode(screen->backButton());
    // Leaving is delayed: after 0.4 s the old screen still runs, and after 1.1 s the next one
    // must.
    advance(0.4);
    EXPECT_EQ(runningScreen<Quest_View>(), screen);
    advance(0.7);
    EXPECT_STREQ(runningType(), c.opens);
    EXPECT_EQ(lavel_int, c.L);
    if (std::string(c.opens) == "Loading_Screen") {
        EXPECT_EQ(AdWhichDisplay, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Quests, Leave,
                         ::testing::Values(LeaveCase{1, "Loading_Screen", 2},
                                           LeaveCase{3, "Loading_Screen", 1},
                                           LeaveCase{4, "Loading_Screen", 2},
                                           LeaveCase{5, "Loading_Screen", 3}, LeaveCase{10, "play_area", 2},
                                           LeaveCase{0, "Quest_View", 2}, LeaveCase{7, "Quest_View", 2}),
                         [](const auto& info) {
                             // The number is the sole difference between the names, so two cases
                             // with the same questLevel would clash.
                             return "QuestLevel" + std::to_string(info.param.questLevel);
                         });

TEST_F(QuestsScreenTest, TheBackKeyActsOncePerSecondAndClosesOnlyADetail) {
    Quest_level_int = 3;

    // In the first second nothing.
    show(Quest_View::createScene());
    Quest_View* screen = runningScreen<Quest_View>();
    advance(0.5);
    pressBack();
    // A press that was accepted would leave after 0.5 s, so waiting a full second proves it was
    // dropped.
    advance(1.0);
    EXPECT_EQ(runningScreen<Quest_View>(), screen);

    // The help stays open.
    tapNode(screen->helpButton());
    advance(1.2);
    pressBack();
    advance(1.5);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_NE(screen->panel(), nullptr);
    tapNode(screen->panelOkButton());
    advance(1.6);

    // A detail closes; a second press within the second does not leave.
    tapRow(screen, 4);
    advance(1.2);
    const std::shared_ptr<engine::Node> detail = screen->panel()->shared_from_this();
    pressBack();
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_TRUE(screen->list()->isTouchEnabled());
    advance(0.5);
    pressBack();
    // By now 1.8 s have passed since the first press, enough for the detail to slide out and for
    // the key to answer again, and 1.3 s since the second, enough for a leave to have shown.
    advance(1.3);
    EXPECT_EQ(detail->getParent(), nullptr) << "the detail left";
    EXPECT_EQ(runningScreen<Quest_View>(), screen) << "the second press did nothing";
    EXPECT_TRUE(screen->backKeyEnabled());

    // The reward panel stays open too.
    setCounter(6, 2);
    show(Quest_View::createScene());
    screen = runningScreen<Quest_View>();
    advance(1.1);
    tapRow(screen, 6);
    advance(1.2);
    EXPECT_EQ(screen->panelIndex(), 101);
    pressBack();
    advance(1.5);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_EQ(runningScreen<Quest_View>(), screen);
    issubPopupOpen = false;

    // No panel: the back key leaves after 0.5 s, by `Quest_level_int`.
    show(Quest_View::createScene());
    advance(1.1);
    pressBack();
    // A second press straight after the first; the screen must still change just once, to the
    // place that level 3 stands for.
    pressBack();
    advance(0.4);
    EXPECT_STREQ(runningType(), "Quest_View");
    advance(0.7);
    EXPECT_STREQ(runningType(), "Loading_Screen");
    EXPECT_EQ(lavel_int, 1);
}

}  // namespace
}  // namespace screentest
