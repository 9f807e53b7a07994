// Hints: the Hints button reveals one more letter of an unfound word, cycling
// through the words in list order; the hint counter; the shop handshake that
// refreshes the counter after the shop.

#include <cstdio>

#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/Progress.h"
#include "puzzle/PlayRules.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

// Spends hints on letters and keeps the button and the counter in step with what is left.
// hint_Chack picks the word, reveals its next letter and then calls Hint_Btn_Visibal, which
// enables the button only while some word can still take a hint. The shop is a separate path:
// openShop starts a timer that waits for UpdateBool, and UpdateHintLabal then redraws the counter
// and stops the timer.
void play_area::noteHintUsed() {
    game::storeBool(game::kHintUsedKey, true);
}

void play_area::hint_Chack() {
    std::vector<int> lengths;
    for (const std::string& word : model.words) lengths.push_back(static_cast<int>(word.size()));
    // The cursor counts words from 1, so that 0 can mean no word qualifies. It is kept in
    // board.hintCursor, and the next hint goes on from there.
    const int cursor =
        puzzle::nextHintCursor(board.hintCursor, board.wordFound, board.revealedLetters, lengths);
    if (cursor == 0) {  // nothing can take a hint: the button should not have been enabled
        Hint_Btn_Visibal();
        return;
    }
    board.hintCursor = cursor;
    const int j = cursor - 1;
    // The raised count is also the number of the letter to reveal, counted from 1. With cursor 3
    // and two letters already shown, j is 2, m becomes 3 and the box is number 2 of that word.
    const int m = ++board.revealedLetters[j];

    // A hint is charged only while the puzzle has no stored rating; on a puzzle already rated it
    // leaves the balance alone.
    if (storedRating == 0) {
        game::spendHint();
        hint_Chack_Counter();
    }

    WordBox& wb = board.wordBoxes[j][m - 1];
    wb.box->setOpacity(200);
    wb.letter->setOpacity(200);
    setWordBoxState(wb,
                    engine::sequence({engine::delayTime(0.3f), engine::animate({"main_box_paly.png"}, 0.1f)}),
                    engine::sequence({engine::delayTime(0.3f), engine::scaleTo(0.2f, 1.0f)}));
    // The letter just shown may have been the last one available, so the button is checked again.
    Hint_Btn_Visibal();
}

void play_area::Hint_Btn_Visibal() {
    bool possible = false;
    for (size_t j = 0; j < model.words.size() && j < board.wordFound.size(); ++j) {
        if (puzzle::wordTakesHint(board.wordFound[j], board.revealedLetters[j],
                                  static_cast<int>(model.words[j].size()))) {
            possible = true;
            break;
        }
    }
    board.noHintPossible = !possible;
    setBarButtonEnabled(5, possible);
    if (hud.hintCounter) hud.hintCounter->setOpacity(possible ? 255 : 150);
}

void play_area::hint_Chack_Counter() {
    if (hud.hintCounter) {
        hud.hintCounter->removeFromParent();
        // The pointer is cleared with the removal, so the early return below cannot leave it
        // pointing to a removed label.
        hud.hintCounter = nullptr;
    }
    if (!hud.barLabels[5]) return;
    char text[32];
    std::snprintf(text, sizeof text, "(%.2d)", game::hintBalance());
    auto label = engine::Label::createWithTTF(text, ui::kFont, barLabelFontSize());
    label->setTextColor(ui::kBrown);
    label->setPosition(hintCounterPosition());
    hud.hintCounter = hud.barLabels[5]->addChild(label);
}

void play_area::openShop() {
    Shop_open = true;
    // Cleared before the timer starts, so a value left from earlier is not taken for news from
    // this visit to the shop.
    UpdateBool = false;
    schedule([this](float) { UpdateHintLabal(); }, 0.1f, engine::Node::kRepeatForever, 0.5f,
             "UpdateHintLabal");
    ui::push(ui::kShopScreen);
}

void play_area::UpdateHintLabal() {
    if (!UpdateBool) return;
    UpdateBool = false;
    hint_Chack_Counter();
    unschedule("UpdateHintLabal");
}
