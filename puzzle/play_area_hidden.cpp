// Hidden words: a traced hidden word found for the first time (counters,
// quests, the golden word, the letters flying into the words button) or
// again (the already-found banner), and the words list panel that shows every
// word of the puzzle, found ones in clear, the others masked.

#include <cstdio>
#include <string>

#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "quests/QuestTable.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace {

// Handles hidden words from the moment one is traced to its place in the scrolling list. Words
// share one index throughout: listed words take 0 to W - 1 and hidden ones W to W + H - 1, both in
// the list entries and in the saved record keys. hidden_word_Create builds the list from those
// keys, hiddenWordFound updates key, entry and counters together, and openWordsList reads the keys
// again before the list slides in. Opening and closing share the same action codes, told apart by
// issubPopupOpen.
constexpr int kPreviewTag = 10000;
constexpr int kFlyingLetterTag = 10500;  // flying copies leave the preview row's tags free

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

std::string counterText(int found, int total) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d / %d", found, total);
    return buf;
}

// 30, or 240 / length for texts longer than 8 characters.
float entryFontSize(size_t length) {
    // The division is between integers: 9 letters give 26, 10 give 24 and 16 give 15. At 8 letters
    // 240 / 8 is 30, so the size does not jump where the rule changes.
    return length > 8 ? float(240 / int(length)) : 30.0f;
}

// Starts at "0 / total"; openWordsList fills in the real count each time the list opens.
std::shared_ptr<engine::Label> counterLabel(int total) {
    auto label = engine::Label::createWithTTF(counterText(0, total), ui::kFont, 35);
    label->setTextColor({255, 221, 97});
    label->enableShadow({41, 23, 15, 255}, {0, -4}, 2);
    return label;
}

}  // namespace

// --- Building the words list --------------------------------------------------------------------

void play_area::hidden_word_Create() {
    const int W = model.main_word_count, H = model.hide_word_count;
    auto K = [&](int index) {
        return store().getIntegerForKey(
            game::puzzleRecordKey(lavel_int, sub_level_int, Sub_level_sub_int, index));
    };

    wordsList.popup = ui::ParkedPopup::build(*this);
    engine::Layer& layer = *wordsList.popup.layer();
    ui::addSprite(layer, "hidden_word_penal.png", {320, 568});
    engine::Sprite* listBoard = ui::addSprite(layer, "hidden_word_bord.png", {316, 496});
    wordsList.close = ui::addSprite(layer, "hidden_word_close_btn.png", {546, 981});

    const engine::Size view = listBoard->getContentSize();
    auto scroll = engine::ScrollView::create(view, engine::ScrollView::Direction::Vertical);
    scroll->setTouchEnabled(false);  // until the list opens
    wordsList.scroll = listBoard->addChild(scroll);
    engine::Node* content = wordsList.scroll->getContainer();

    // Entries: the listed words, then the hidden words.
    wordsList.entries.clear();
    // The order of the entries must match the record indexes, because K(e) reads the key of entry
    // e and hiddenWordFound later reaches its entry as W + j.
    for (int e = 0; e < W + H; ++e) {
        const std::string& word = e < W ? model.words[size_t(e)] : model.hidden_words[size_t(e - W)];
        const bool found = K(e) != 0;
        if (found) ++wordsList.revealedCount;
        WordsList::Entry entry;
        entry.box = content->addChild(engine::Sprite::create("hidden_word_chack_Bord.png"));
        const std::string text = found ? word : std::string(word.size(), '?');
        auto label = engine::Label::createWithTTF(text, ui::kFont, entryFontSize(text.size()));
        label->setAnchorPoint({0.0f, 0.5f});
        entry.label = content->addChild(label);
        auto check = engine::Sprite::create("hidden_word_chack_.png");
        check->setPosition(26, 27);
        check->setVisible(found);
        entry.check = entry.box->addChild(check);
        wordsList.entries.push_back(entry);
    }

    auto header1 = engine::Sprite::create("hidden_word_text_1.png");
    wordsList.headers[0] = content->addChild(header1);
    wordsList.counters[0] = content->addChild(counterLabel(W));
    auto header2 = engine::Sprite::create("hidden_word_text_2.png");
    wordsList.headers[1] = content->addChild(header2);
    wordsList.counters[1] = content->addChild(counterLabel(H));

    // Separator lines, from the bottom.
    const int rows = (W + 1) / 2 + (H + 1) / 2;
    wordsList.lines.clear();
    // Draws one line below each row, the two header rows included. With W = 5 and H = 3 there are
    // 3 + 2 word rows, so k runs from 0 to 6 and gives 7 lines.
    for (int k = 0; k <= rows + 1; ++k) {
        auto line = engine::Sprite::create("hidden_word_line.png");
        const engine::Size s = line->getContentSize();
        line->setPosition(s.width / 2 + 30, 50.0f + 80.0f * float(k) + s.height / 2);
        wordsList.lines.push_back(content->addChild(line));
    }
    // Seven rows of 80 over a margin of 50 make a height of 610 in that example. The first header
    // then stands at 575, 45 above the top line at 530.
    const float height = 50.0f + 80.0f * float(rows + 2);
    const float top = height - 35.0f;

    // Placement from the top: header, listed words two per row, header, hidden words.
    float y = top;
    wordsList.headers[0]->setPosition(90, top);
    wordsList.counters[0]->setPosition(226, top);
    // Even positions start a new row at x = 45, odd ones fill the second column at 285. Because y
    // is captured by reference, each call continues below the last, so the calls and the header
    // between them must stay in this order.
    auto place = [&](int first, int count) {
        float x = 45.0f;
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                y -= 80.0f;
                x = 45.0f;
            } else {
                x += 240.0f;
            }
            WordsList::Entry& entry = wordsList.entries[size_t(first + i)];
            entry.box->setPosition(x, y);
            entry.label->setPosition(x + entry.box->getContentSize().width, y);
        }
    };
    place(0, W);
    y -= 80.0f;
    // With W = 5 the listed rows stand at 495, 415 and 335, which puts this header at 255 and the
    // hidden words from 175 down.
    wordsList.headers[1]->setPosition(170, y);
    wordsList.counters[1]->setPosition(380, y);
    place(W, H);

    wordsList.scroll->setContentSize({view.width, height});
    // The offset is measured from the bottom, so this negative value brings the top of the content
    // to the top of the view: content 610 high in a view of 500 gets -110. An offset of 0 would
    // open the list at its end.
    wordsList.scroll->setContentOffset({0.0f, view.height - height});

    if (wordsList.revealedCount == W + H && hud.allFoundBadge) hud.allFoundBadge->setVisible(true);
}

// --- Finds ---------------------------------------------------------------------------------------

void play_area::revealListedWordInList(int j) {
    // Changes only what the entry shows and stores nothing; an index outside the list is ignored.
    if (j < 0 || size_t(j) >= wordsList.entries.size()) return;
    WordsList::Entry& entry = wordsList.entries[size_t(j)];
    entry.label->setString(model.words[size_t(j)]);
    entry.check->setVisible(true);
}

// Returns true only for a hidden word whose key is not yet 1. An index out of range and a repeated
// find both return false, before any counter or quest is touched.
bool play_area::hiddenWordFound(int j) {
    const int W = model.main_word_count, H = model.hide_word_count;
    if (j < 0 || j >= H) return false;
    const int L = lavel_int, S = sub_level_int, P = Sub_level_sub_int;
    const std::string key = game::puzzleRecordKey(L, S, P, W + j);

    if (store().getIntegerForKey(key) == 1) {
        // Found before: the banner drops in and out; the miss steps that
        // follow reschedule the lock's release to 0.5 s.
        touch_lock.releaseAfter(2.0f);
        if (hud.undu_penal) {
            // A repeat during the slide stops the running sequence, so the banner starts again
            // from where it is instead of following two moves at once.
            hud.undu_penal->stopAllActions();
            hud.undu_penal->runAction(engine::sequence({
                engine::moveTo(0.5f, ui::viewPoint(320, 1000)),
                engine::delayTime(1.0f),
                engine::moveTo(0.5f, ui::viewPoint(320, 1500)),
            }));
        }
        return false;
    }

    ++board.new_hidden_found;
    ++wordsList.revealedCount;
    quests::advanceHiddenWordQuests(L, S, P, j);
    if (wordsList.revealedCount == W + H && hud.allFoundBadge) hud.allFoundBadge->setVisible(true);
    // Compares only the new finds with H. If H is 3 and one word was already saved while the
    // counter stood at 0, the counter ends at 2 and no golden word is counted.
    if (board.new_hidden_found == H) {
        game::incrementCounter(game::kGoldenWordTotalKey);
    }
    // Value 1 is what the check at the top looks for, so from here on the same word takes the
    // banner path. The flush writes the find out at once instead of leaving it for the end of the
    // puzzle.
    store().setIntegerForKey(key, 1);
    store().flush();

    if (size_t(W + j) < wordsList.entries.size()) {
        WordsList::Entry& entry = wordsList.entries[size_t(W + j)];
        entry.check->setVisible(true);
        entry.label->setString(model.hidden_words[size_t(j)]);
    }

    const int n = board.previewCount;
    // The lock outlasts the flight. The last arrival is at 0.2 * n + 0.5 seconds: with n = 5 that
    // is 1.5 s against a lock of 3.5 s, and with n = 1 both are 0.7 s.
    touch_lock.releaseAfter(0.7f * float(n));

    // The letters fly into the words button, the last one first.
    engine::Sprite* wordsButton = hud.barButtons[7];
    for (int k = 1; k <= n; ++k) {
        engine::Node* letter = getChildByTag(kPreviewTag + k);
        if (!letter) continue;
        letter->setTag(kFlyingLetterTag + k);
        // The letter's own position is the fallback: without a button to fly to, it stays in place
        // and is then removed.
        engine::Vec2 target = letter->getPosition();
        // moveTo works in the space of the letter's parent, while the button's position belongs to
        // the button's parent. The point therefore goes through world space; using it directly
        // would miss whenever the two parents are placed differently.
        if (wordsButton && wordsButton->getParent() && letter->getParent())
            target = letter->getParent()->convertToNodeSpace(
                wordsButton->getParent()->convertToWorldSpace(wordsButton->getPosition()));
        letter->runAction(engine::sequence({
            engine::delayTime(float(n + 1 - k) * 0.2f),
            engine::moveTo(0.5f, target),
            engine::hide(),
            engine::removeSelf(),
        }));
    }

    restoreSelectedTiles();
    game::incrementCounter(game::kHiddenWordTotalKey);
    // Comes after the counters and quest scores have been raised, so a quest completed by this
    // very word can show its notice now.
    Quest_Chack(1);
    return true;
}

// --- Opening and closing (codes 2 and 8) ------------------------------------------------------------

namespace {

// Opening: the check marks and counters from the found keys, then the slide in.
void openWordsList(play_area& screen) {
    const int W = screen.model.main_word_count, H = screen.model.hide_word_count;
    issubPopupOpen = true;
    // Index 0 counts listed words and index 1 hidden ones. Both are counted afresh from the saved
    // keys, so finds made since the list was built are included.
    int found[2] = {0, 0};
    for (int e = 0; e < W + H; ++e) {
        const std::string key = game::puzzleRecordKey(lavel_int, sub_level_int, Sub_level_sub_int, e);
        if (store().getIntegerForKey(key) != 1) continue;
        ++found[e < W ? 0 : 1];
        if (size_t(e) < screen.wordsList.entries.size())
            screen.wordsList.entries[size_t(e)].check->setVisible(true);
    }
    screen.wordsList.counters[0]->setString(counterText(found[0], W));
    screen.wordsList.counters[1]->setString(counterText(found[1], H));
    screen.wordsList.scroll->setTouchEnabled(true);
    screen.wordsList.popup.slideIn();
}

}  // namespace

// Opens or closes the list according to issubPopupOpen, and does nothing before the popup has been
// built.
void play_area::actionWordsList() {
    if (!wordsList.popup.layer()) return;
    if (!issubPopupOpen) {
        openWordsList(*this);
        return;
    }
    issubPopupOpen = false;
    wordsList.popup.slideOut();
}

// Differs from actionWordsList in closing: issubPopupOpen stays true, because the completion panel
// is still open below and its own code must find the flag set.
void play_area::actionWordsListFromPanel() {
    if (!wordsList.popup.layer()) return;
    if (!issubPopupOpen) {
        openWordsList(*this);
        return;
    }
    action_int = 1;  // the completion panel underneath is active again
    wordsList.popup.slideOut();
}

void play_area::wordsListTouch(engine::Vec2 world) {
    if (!ui::tapped(touch_lock, wordsList.close, world)) return;
    ui::press(touch_lock, wordsList.close);
    // Sends the current action code again. The words list action it reaches finds issubPopupOpen
    // set and takes the call as a request to close.
    scheduleAction(action_int);
}
