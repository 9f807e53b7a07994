#pragma once
// The puzzle selection screen: the 20 puzzles of one sub-package in a
// scrolling list. Each row shows the puzzle's number, a miniature of its
// letter grid drawn from the level data, and its state: open (three empty
// stars), solved ("Solved" and its stars, the middle one a medal star for a
// medal) or locked (a lock under a dark cover). Tapping an open or solved row
// starts that puzzle; the back button and the back key lead to the package
// screen by way of the loading screen; the award button opens the quests
// screen, which returns here.
//
// Whoever opens the screen has set `lavel_int` (L) and `sub_level_int` (S).
// The screen writes nothing to the store.

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/ListScreen.h"

class sub_level_Screen : public ui::ListScreen {
  public:
    sub_level_Screen();

    // View codes: where view_Change goes.
    static constexpr int kViewBack = 1;
    static constexpr int kViewPuzzle = 3;
    static constexpr int kViewQuests = 4;

    static constexpr int kRowCount = 20;
    static constexpr float kRowStep = 170.0f;

    // The state a row shows.
    enum class RowState { Open, Solved, Locked };
    // The state of puzzle P from its best rating R (0 = never completed) and
    // the sub-package's highest unlocked puzzle U: open when P = U, or when
    // it is puzzle 1 and was never completed; otherwise solved once
    // completed; otherwise locked.
    static RowState rowState(int P, int R, int U);
    // The best rating of puzzle P of the sub-package (L, S) as stored: 0 never
    // completed, 1 to 3 stars, 4 three stars and a medal.
    static int storedRating(int L, int S, int P);

    static engine::ScenePtr createScene();
    static std::shared_ptr<sub_level_Screen> create();

    // Builds everything, in order: input, the fixed elements, the 20 rows
    // with their miniatures and states, the list at its top; clears
    // `issubPopupOpen`.
    bool init();

    // Leaves by the view code, through a 0.5 s fade (key "view_Change").
    void view_Change() override;
    // Keeps the letter text of the row being built and sets N from its length
    // (4 letters give 2, 9 give 3 ... 64 give 8; other lengths leave N alone).
    void string_TO_Char(const std::string& text);

    // --- Read access for tests and scene dumps (and ui::ListScreen's) ---
    // Row P = 1 .. 20 and what it shows.
    engine::Sprite* cover(int P) const { return covers_[P - 1]; }
    engine::Sprite* miniature(int P) const { return minis_[P - 1]; }
    RowState shownState(int P) const { return states_[P - 1]; }
    bool isRowLocked(int P) const override { return covers_[P - 1] != nullptr; }

    const char* typeName() const override { return "sub_level_Screen"; }

  private:
    void onKeyPressed(engine::KeyCode key) override;
    void touchBegan(engine::Vec2 point) override;
    void rowTapped(int P) override;
    void buildRow(engine::Node& content, int P, float y0, int U);
    void addMiniature(engine::Sprite& row, int P);
    void addStars(engine::Sprite& row, int rating);

    int L_ = 1;
    int S_ = 1;

    std::string letters_;
    int N_ = 0;

    engine::Sprite* covers_[kRowCount] = {};
    engine::Sprite* minis_[kRowCount] = {};
    RowState states_[kRowCount] = {};
};
