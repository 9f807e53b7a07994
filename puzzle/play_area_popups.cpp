// The popups of play: help chooser, help pages, rewarded-video offer, and the
// back key that closes the popup on top.
// The three popups are placeholders until they are built: opening and their
// buttons do nothing, so action_int keeps the code it was given.

#include "engine/Action.h"
#include "game/Globals.h"
#include "puzzle/play_area.h"

void play_area::help1_layer_Create() {}

void play_area::videoOfferTouch(engine::Vec2) {}

void play_area::helpChooserTouch(engine::Vec2) {}

void play_area::helpPagesTouch(engine::Vec2) {}

void play_area::actionHelpPages() {}

void play_area::actionHelpChooser() {}

void play_area::actionVideoOffer() {}

void play_area::onBackKey() {
    if (!issubPopupOpen) {
        actionPuzzleList();  // leave to the puzzle selection
        return;
    }
    if (action_int == 1) return;  // the completion panel stays
    scheduleAction(action_int);
}
