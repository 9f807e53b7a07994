// Hidden words and the words list panel.
// Placeholders until the hidden words land: each hook does nothing.

#include "puzzle/play_area.h"

void play_area::hidden_word_Create() {}

bool play_area::hiddenWordFound(int) { return false; }

void play_area::revealListedWordInList(int) {}

void play_area::wordsListTouch(engine::Vec2) {}

void play_area::actionWordsList() {}

void play_area::actionWordsListFromPanel() {}
