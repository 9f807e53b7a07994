// The dead-end notice: after each found word the gravity search of the level
// check (puzzle/LevelCheck.h) decides whether the words still to find can be
// found in some order on the board as it stands. When none can, the player is
// told, after a second, that only Undo or Reset lead on.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"

namespace {

// Boards the search may visit after one word; a search that runs out shows no
// notice. Ten words on 8 x 8 boards stay far below it in the shipped puzzles.
constexpr int kDeadEndSearchBudget = 50000;
constexpr float kDeadEndDelay = 1.0f;
constexpr const char* kDeadEndKey = "deadEndNotice";
constexpr const char* kDeadEndText = "No way to clear the board from here: Undo or Reset";

}  // namespace

void play_area::checkDeadEnd() {
    if (isSolved() || model.cell_count <= 0 || model.cell_count > 64) return;
    std::vector<std::string> remaining;
    for (int j = 0; j < model.main_word_count; ++j)
        if (!board.wordFound[j]) remaining.push_back(model.words[j]);
    uint64_t removed = 0;
    for (int k = 1; k <= model.cell_count; ++k)
        if (board.tiles[k].state == TileState::Removed) removed |= uint64_t{1} << (k - 1);
    if (puzzle::clearableFrom(model.letter_text, remaining, removed, kDeadEndSearchBudget) !=
        puzzle::Clearable::No)
        return;
    scheduleOnce(
        [this](float) {
            if (!hud.deadEndNotice) {
                auto notice = engine::Sprite::create("dead_end_notice.png");
                notice->setPosition(ui::viewPoint(320, 160));
                auto text =
                    engine::Label::createWithTTF(kDeadEndText, ui::kFont, 24, engine::Size(580, 40),
                                                 engine::TextHAlign::Center, engine::TextVAlign::Center);
                text->setTextColor(ui::kBrown);
                text->setPosition(notice->getContentSize().width / 2, notice->getContentSize().height / 2);
                notice->addChild(text);
                hud.deadEndNotice = addChild(notice, 15);
            }
            hud.deadEndNotice->stopAllActions();
            hud.deadEndNotice->setVisible(true);
            hud.deadEndNotice->setOpacity(0);
            hud.deadEndNotice->runAction(engine::fadeIn(0.3f));
        },
        kDeadEndDelay, kDeadEndKey);
}

void play_area::hideDeadEndNotice() {
    unschedule(kDeadEndKey);
    if (!hud.deadEndNotice) return;
    hud.deadEndNotice->stopAllActions();
    hud.deadEndNotice->setVisible(false);
}

bool play_area::deadEndNoticeShown() const {
    return hud.deadEndNotice && hud.deadEndNotice->isVisible();
}
