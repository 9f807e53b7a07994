#pragma once
// `play_area`: the puzzle screen of the package puzzles, and the common play
// screen that the daily puzzle derives from.
//
// One full-screen layer alone in its scene. It builds the board (tiles and
// word boxes) from the level data for the navigation globals, lets the player
// trace words with one finger, checks them, crushes found words and lets the
// tiles above fall, gives hints, takes words back (undo) and restarts the
// puzzle (reset). Every delayed button action runs through the dispatcher
// `Scale_Layer`, selected by `action_int`.
//
// The methods are split by concern over several files:
//   play_area.cpp          screen build, touch routing, buttons, `Scale_Layer`
//   play_area_board.cpp    `level_Create`, `Mini_Box_Create`, `reset_item`, ...
//   play_area_swipe.cpp    selection: touch down / move / up, `alfa_Create`
//   play_area_wordcheck.cpp `Word_Chack`, crush, `chack_potion`, praise, smoke
//   play_area_hints.cpp    Hints button, `hint_Chack`, counter, shop handshake
//   play_area_undo.cpp     `undu_function`, `restat_undu_Funtion`
//   play_area_popups.cpp   help pages, help chooser, video offer, back key
//   play_area_completion.cpp, play_area_hidden.cpp, play_area_package.cpp:
//                          completion, hidden words and package completion
//
// State: the screen's own fields are few (`model`, `touch_lock`, `action_int`,
// `elapsed_seconds`, the stored rating); everything else sits in a named part:
// `board` (grid, tiles, word boxes, the play, the selection, the praise),
// `hud` (bars, back button, title, star row, banners), `completion` (the
// completion panel and its results), `wordsList` and `packagePanel`. Buttons,
// the touch lock and the popups follow the screen kit (ui/).
//
// Variations: the daily puzzle screen is this screen with a few named
// differences. They are the protected virtual methods under "Variations"
// below (and the virtual action handlers); their defaults are the package
// puzzle's behaviour. Among them `buildAgain` (the new screen that replay and
// next open) and `completionButtons` (the completion panel's button table).
//
// Timing: everything runs on the main thread in the director's fixed step;
// delayed calls are one-shot schedules on the screen under the key that names
// the method ("touch_true", "reset_item", "chack_potion", "Scale_Layer", ...),
// so scheduling one again restarts it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "game/Globals.h"
#include "puzzle/PuzzleModel.h"
#include "ui/Button.h"
#include "ui/PagedHelp.h"
#include "ui/Popup.h"
#include "ui/RewardPoll.h"

namespace engine {
class Label;
class ScrollView;
class Sprite;
struct Touch;
}  // namespace engine

class play_area : public engine::Layer {
  public:
    // A new scene holding a new, fully built puzzle screen for the current
    // navigation globals (`lavel_int`, `sub_level_int`, `Sub_level_sub_int`).
    // The home screen, the puzzle selection and the screen's own next and
    // replay actions run it.
    static engine::ScenePtr createScene();
    // A new, fully built screen object, not yet in a scene.
    static std::shared_ptr<play_area> create();

    play_area();
    ~play_area() override;
    const char* typeName() const override { return "play_area"; }

    // --- Tile and word-box state ------------------------------------------------
    enum class TileState { Normal, Selected, Removed };
    // Tile k keeps its index for its whole life; it starts in cell k.
    struct Tile {
        engine::Sprite* box = nullptr;     // "main_box_paly.png" in the board layer
        engine::Sprite* letter = nullptr;  // "alfabate_main_%d.png", child of the box
        int letterNumber = 0;              // 1..26
        char letterChar = 0;               // the letter as the level data has it
        int currentCell = 0;               // the cell whose home position it occupies
        TileState state = TileState::Normal;
    };
    struct WordBox {
        engine::Sprite* box = nullptr;     // "mini_Box.png" (empty) / "main_box_paly.png" (filled)
        engine::Sprite* letter = nullptr;  // child of the box, scale 0 while empty
        int letterNumber = 0;
    };
    // Undo record s (1 .. found_word_count): what finding word s changed.
    // Vectors are indexed by tile (N * N + 1 entries, index 0 unused).
    struct UndoRecord {
        int word = -1;                               // index j of the word found
        std::vector<bool> removed;                   // removed by this word
        std::vector<bool> moved;                     // fell because of this word
        std::vector<engine::Vec2> removalPositions;  // removed tiles: where they were
        std::vector<engine::Vec2> preFallPositions;  // moved or removed tiles: before this word
        std::vector<int> preFallCells;               // the cells of those positions
    };

    // --- The puzzle -----------------------------------------------------------------
    puzzle::PuzzleModel model;  // letters, N, words (W = main_word_count), hidden words (H)

    // --- The parts of the screen ------------------------------------------------------
    // Nodes are owned by the tree; the plain pointers stay valid while the screen lives.

    // The board: the grid and its tiles, the word boxes, and the state of the
    // play on it (cleared by reset_item), the selection being traced and the
    // praise word being typed.
    struct Board {
        engine::Layer* layer = nullptr;               // z 10 at (GameLayerPositionX, GameLayerPositionY)
        engine::Sprite* gridPanel = nullptr;          // "penal_area_box.png"
        std::vector<Tile> tiles;                      // 1 .. N * N (index 0 unused)
        std::vector<engine::Vec2> homePositions;      // centre of cell k, 1 .. N * N
        std::vector<std::vector<WordBox>> wordBoxes;  // [word][letter - 1]

        // Per play (cleared by reset_item).
        int found_word_count = 0;             // words found in this play; also the number of undo records
        int attempt_count = 0;                // submitted selections counted by the word check
        std::vector<bool> wordFound;          // per word j
        std::vector<int> revealedLetters;     // per word j: letters revealed by hints
        int hintCursor = 0;                   // 1-based word of the last hint, 0 after layout
        bool noHintPossible = false;          // set by Hint_Btn_Visibal when no word can take a hint
        std::vector<int> columnHoles;         // per column 1..N: lowest emptied cell, 0 = none
        std::vector<UndoRecord> undoRecords;  // 1..10 (index 0 unused)
        int new_hidden_found = 0;             // hidden words found for the first time in this play

        // The selection (swipe).
        int firstCell = 0;                // tile where the selection started; 0 = none
        int lastCell = 0;                 // tile at the selection's end
        int pathLength = 0;               // tiles added after the first one
        std::vector<int> previousCells;   // [n] = end tile before the n-th addition
        std::vector<char> tracedLetters;  // the selection's letters in order
        int previewCount = 0;             // letters in the preview row (tags 10001..)
        int previewX = 250;               // x of the preview row's last letter
        float letterSpacing = 0.0f;       // first preview letter's width / 6
        // Neighbourhood of the last tile for the swipe (item_rect_create).
        engine::Size neighbourhoodSize;
        engine::Vec2 neighbourhoodHalf;

        // The praise word.
        std::string praiseText;  // the praise word being typed
        int praisePosition = 0;  // index of the next praise letter
        int praiseX = 210;       // x of the last praise letter
    };
    Board board;

    // What stands around the board: the bottom bar and the words button, the
    // back button, the title and star row, the two banners that drop in.
    struct Hud {
        engine::Sprite* barButtons[8] = {};    // bar buttons by number 1..5 and 7 (button 1 may carry tag 6)
        engine::Label* barLabels[8] = {};      // their labels
        engine::Label* hintCounter = nullptr;  // "(%.2d)", child of the Hints label
        engine::Sprite* backButton = nullptr;
        engine::Sprite* allFoundBadge = nullptr;    // "all_hide.png", child of the words button
        engine::Sprite* undu_penal = nullptr;       // already-found banner, parked at y 1500
        engine::Sprite* questNotice = nullptr;      // "Quest_Up_Penal.png", parked at y 1500
        engine::Label* questNoticeLabel = nullptr;  // its "Notification" text
        std::vector<engine::Sprite*> starOutlines;  // star row
        std::vector<engine::Sprite*> stars;
        engine::Label* titleLabel = nullptr;
        engine::Label* unplayableLine = nullptr;  // "This puzzle cannot be played", else null
        engine::Sprite* deadEndNotice =
            nullptr;  // "dead_end_notice.png" above the bar, built when first needed
    };
    Hud hud;

    // --- Screen state ------------------------------------------------------------------
    ui::TouchLock touch_lock{*this, "touch_true"};  // held while taps and swipes are ignored
    int elapsed_seconds = 0;                        // seconds since the screen became playable
    int action_int = 0;                             // the pending action / open popup, run by Scale_Layer
    int storedRating = 0;  // the best rating when the screen was built (0 = never completed)

    // --- Board (play_area_board.cpp) -------------------------------------------------------
    // Reads the puzzle and builds its parts: title, package picture, tiles,
    // word boxes, star row, help button; schedules the first reset_item 1.0 s later.
    void level_Create();
    // A puzzle whose board or words cannot be played (puzzle/LevelCheck.h) is
    // not laid out: its model is emptied and one line on the screen says so.
    void checkPlayable();
    // Builds and places the word boxes, rows of at most `per_row` letters.
    void Mini_Box_Create(int per_row);
    // Lays out and pops in the tiles, empties the word boxes and clears the
    // per-play state (also the Reset action).
    void reset_item();
    // Neighbourhood size of the swipe from tile 1's current size.
    void item_rect_create();
    // Frees touch_lock at once (its scheduled releases run under the key "touch_true").
    void touch_true();
    // Adds one second to elapsed_seconds (every 1.0 s while playing).
    void Timer_Start();

    // --- Swipe (play_area_swipe.cpp) ---------------------------------------------------------
    // Appends one letter picture to the preview row above the grid.
    void alfa_Create(int letter_number);
    // Takes the last letter off the preview row (the selection stepped back).
    void removeLastPreviewLetter();

    // --- Word check (play_area_wordcheck.cpp) -------------------------------------------------
    // Checks the traced letters (touch up): a listed word is crushed, a hidden
    // word goes to the hidden-word find, anything else is a miss.
    void Word_Chack();
    // The falling step of the word just found (scheduled under "chack_potion").
    void chack_potion();
    // Starts typing the praise word of "Rendum_Word" value `value`.
    void reandum_word_create(int value);
    // Types one praise letter (repeating); at the end runs the completion.
    void randum_Create();
    // Smoke burst at `point` of the completion panel, then the panel wobbles.
    void partical_Create(engine::Vec2 point);

    // --- Hints (play_area_hints.cpp) -------------------------------------------------------------
    // Gives one hint: the next word in list order that can take one gets one more letter.
    void hint_Chack();
    // Enables the Hints button, label and counter while a word can take a hint.
    void Hint_Btn_Visibal();
    // Rebuilds the hint counter from the hint balance (game/Hints.h).
    void hint_Chack_Counter();
    // Polled while the shop is open; rebuilds the counter once UpdateBool is set.
    void UpdateHintLabal();

    // --- Undo (play_area_undo.cpp) ---------------------------------------------------------------
    // Takes back the last found word (record found_word_count); nothing when none.
    void undu_function();
    // Second half of the undo: removed tiles and word boxes come back, the record closes.
    void restat_undu_Funtion();

    // --- Dead ends (play_area_deadend.cpp) ------------------------------------------------------
    // After a found word that does not solve the puzzle: when no order of the
    // words still to find can clear the board as it now stands, a notice above
    // the bar says so 1.0 s later (key "deadEndNotice"). It only informs: it
    // takes no touch, counts no attempt and writes nothing.
    void checkDeadEnd();
    // Takes the notice away and cancels a pending one (undo, reset).
    void hideDeadEndNotice();
    bool deadEndNoticeShown() const;

    // --- Dispatcher (play_area.cpp) ----------------------------------------------------------------
    // Runs the action selected by action_int (codes in the table in play_area.cpp);
    // unknown codes do nothing.
    void Scale_Layer();

    // --- Helpers used by every button and popup of the screen -------------------------------------
    // (Taps follow the kit's convention, ui/Button.h: ui::tapped, ui::press with `touch_lock`.)
    // Sets action_int and runs Scale_Layer once after `delay` seconds.
    void scheduleAction(int code, float delay = ui::kActionSeconds);
    // Puts every selected tile back to normal (opacity 255, the traced scale).
    void restoreSelectedTiles();
    // Removes the preview letters (tags 10001 .. 10000 + previewCount).
    void removePreviewLetters();

    // --- Touch input (play_area.cpp, play_area_swipe.cpp) ------------------------------------------
    // The screen's handlers; points are world points. Only the finger that
    // went down first is followed; other fingers are ignored until it lifts.
    void onTouchDown(engine::Vec2 world);
    void onTouchMove(engine::Vec2 world);
    void onTouchUp(engine::Vec2 world);

    // Geometry read by the layout formulas: the grid panel size (pw, ph) and
    // the tile box picture size (bw, bh).
    engine::Size panelSize() const;
    engine::Size tileBoxSize() const;
    // Whether every listed word has been found in this play (a puzzle missing
    // from the level data, with no words, is never solved).
    bool isSolved() const {
        return model.main_word_count > 0 && board.found_word_count == model.main_word_count;
    }

    // ============================================================================================
    // ==== completion, hidden words and package completion =======================================
    // Implemented in play_area_completion.cpp, play_area_hidden.cpp and
    // play_area_package.cpp. The rest of the screen calls only what is declared here.
    // One button of the completion panel: its tag (and picture "level completed_btn_%d.png"
    // of the tag), its place in the panel, and the code it sets. A button that
    // opens a popup over the panel clears `issubPopupOpen` first.
    struct CompletionButton {
        int tag;
        engine::Vec2 at;
        int code;
        bool opensOverPanel = false;
    };
    // The completion panel, built with the screen at scale 0 and scaled in by the completion.
    struct Completion {
        int star_rating = 0;             // 1..4 of the last completion (4 = three stars and a medal)
        bool open_next_pending = false;  // the completion has just moved on to the next sub-package
        int star_anim_index = 0;         // stars animated so far
        int replay_lavel_int = 0;        // the puzzle being played, recorded with the panel
        int replay_sub_level_int = 0;
        int replay_Sub_level_sub_int = 0;
        engine::Layer* layer = nullptr;        // z 10; partical_Create draws on it
        engine::Sprite* buttons[5] = {};       // its buttons by tag 1..4
        engine::Label* attemptLabels[2] = {};  // this completion's attempts, the previous completion's
        std::vector<engine::Sprite*> stars;    // filled stars of the completion, left to right
        std::vector<CompletionButton> table;   // the buttons as built (completionButtons())
    };
    Completion completion;

    // The words list panel: entry e = i for listed word i, W + j for hidden word j.
    struct WordsList {
        struct Entry {
            engine::Sprite* box = nullptr;    // "hidden_word_chack_Bord.png"
            engine::Label* label = nullptr;   // the word, or "?" per letter while not found
            engine::Sprite* check = nullptr;  // "hidden_word_chack_.png", child of the box
        };
        ui::ParkedPopup popup;  // parked at (GameLayerPositionX, 2600)
        engine::ScrollView* scroll = nullptr;
        engine::Sprite* close = nullptr;
        engine::Sprite* headers[2] = {};  // listed words, hidden words
        engine::Label* counters[2] = {};  // "%d / %d"
        std::vector<Entry> entries;
        std::vector<engine::Sprite*> lines;
        int revealedCount = 0;  // entries shown as found
    };
    WordsList wordsList;

    // The package panel, built (again) on each opening by packege_layer_Create.
    struct PackagePanel {
        ui::ParkedPopup popup;            // parked at (GameLayerPositionX, 2600), slides in when built
        engine::Sprite* image = nullptr;  // "Package_complate_%d.png"
        engine::Sprite* share = nullptr;  // the share button
        engine::Sprite* next = nullptr;   // tag 0 (next sub-package) or 200 (level button)
        engine::Sprite* close = nullptr;
        engine::Label* title = nullptr;     // "%s Completed"
        engine::Label* congrats = nullptr;  // "Congratulations"
        engine::Label* complete = nullptr;  // "Complete %s \n     %s"
    };
    PackagePanel packagePanel;

    // Built during the screen build (step 6), all parked or hidden.
    void complate_layer_Create();
    void hidden_word_Create();
    // Hidden word j was traced. Returns true when it was a new find (fully
    // handled there: lock, preview letters, tiles); false when it had been
    // found before, and the caller then runs the miss steps.
    bool hiddenWordFound(int j);
    // Listed word j was found for the first time: show it in the words list.
    void revealListedWordInList(int j);
    // Touch downs while a popup of these parts is open (action_int 1, 2, 8, 60);
    // `world` is the touch point in world space.
    void completionPanelTouch(engine::Vec2 world);
    void wordsListTouch(engine::Vec2 world);
    void packagePanelTouch(engine::Vec2 world);
    // Dispatcher codes of these parts.
    virtual void actionHome();                // 0
    virtual void actionCompletion();          // 1
    virtual void actionWordsList();           // 2
    virtual void actionPuzzleList();          // 3
    virtual void actionReplay();              // 4
    virtual void actionNext();                // 5
    virtual void actionWordsListFromPanel();  // 8
    virtual void actionNextSubPackage();      // 60

    // Recomputes the star totals and returns the total over packages 1..5.
    int starCalculator();
    // With 1: shows the notice of the first quest that has just reached its
    // notice value (at most one per call); any other value does nothing.
    void Quest_Chack(int value);
    // Slides in the notice of quest q with its text from the level data.
    void Quest_Notifcation_Action(int q);
    // The first completion of a sub-package's 20th puzzle: unlocks the next
    // sub-package and moves the position on to it.
    void Open_Next_Package();
    // Builds and slides in the package panel: form 1 the first time (with the
    // share button), any other value the repeat form (moves the position on).
    void packege_layer_Create(int form);
    // The screenshot callback of the share.
    void afterCaptured(bool succeeded, const std::string& path);
    // The share reward, 1.0 s after a successful capture (key "Change_After_Sharing").
    void Change_After_Sharing();

    // Parts of the completion that the daily puzzle replaces: the progress,
    // counters and achievements (after the stars are placed), what follows
    // the panel's entrance (the package move), and the closing quest check.
    virtual void recordCompletion();
    virtual void completionTail();
    virtual void completionQuestCheck();
    // ==== end of completion, hidden words and package completion ================================
    // ============================================================================================

    // --- Popups of play (play_area_popups.cpp) -----------------------------------------------------
    // The rewarded-video offer (code 101), the help chooser (50) and the help
    // pages (40 and 41 over the chooser, 42 alone), all parked popups. The
    // offer and the pages are rebuilt on each opening, the chooser is built
    // with the screen.
    struct PlayPopups {
        ui::ParkedPopup videoOffer;  // "watch_vedio_popup.png" with its two buttons
        engine::Sprite* watchButton = nullptr;
        engine::Sprite* watchCloseButton = nullptr;
        ui::ParkedPopup helpChooser;  // "help_penal.png", two topics (tags 1, 2) and close
        engine::Sprite* topicButtons[2] = {};
        engine::Sprite* chooserClose = nullptr;
        ui::ParkedPopup helpPages;  // board, pages, NEXT/PREV and close
        std::unique_ptr<ui::PagedHelp> help;
    };
    PlayPopups popups;
    int help_page_count = 0;   // pages of the help pages popup: 5, 3 or 8
    int help_page_offset = 0;  // the first page's number minus 1: 0 or 5
    int help_page_index = 0;   // the page shown, 0-based
    // The per-frame reward poll after a video was asked for (key "checkIsAdLoad").
    ui::RewardPoll video_poll{*this, "checkIsAdLoad"};

    // Builds and slides in the video offer (Scale_Layer 101 while no popup is open).
    void Video_Popup_Create();
    // Asks the ad mediation for a rewarded video and (re)starts the reward poll.
    void showRewardAd();
    // Builds the help chooser, parked (screen build).
    void help1_layer_Create();
    // Builds and slides in the help pages for action_int 40 (pages 1-5),
    // 41 (pages 6-8) or 42 (pages 1-8).
    void help_layer_Create();
    void videoOfferTouch(engine::Vec2 world);
    void helpChooserTouch(engine::Vec2 world);
    void helpPagesTouch(engine::Vec2 world);
    // What a watched video gives (the package puzzle: one hint, the counter
    // rebuilt) and when the poll ends without one (on state 2).
    virtual void grantVideoHint();
    virtual bool videoPollGivesUp(int state) const;
    // The pictures and places of the help pages (the package puzzle's by default).
    virtual ui::PagedHelpLook helpPagesLook() const;
    // The back key (key code 6): closes the popup on top or leaves to the puzzle selection.
    void onBackKey();
    virtual void actionUndo();         // 20
    virtual void actionReset();        // 30
    virtual void actionHelpPages();    // 40, 41, 42
    virtual void actionHelpChooser();  // 50
    virtual void actionVideoOffer();   // 101

  protected:
    // The screen build in its order; called once right after construction.
    void initScreen();

    // A new scene holding a new, fully built screen of this kind for the
    // current globals: replay and next open it. A derived screen returns its own.
    virtual engine::ScenePtr buildAgain() const;
    // The completion panel's buttons, as complate_layer_Create builds them
    // and completionPanelTouch presses them (package puzzle: words list,
    // puzzle selection, replay, next).
    virtual std::vector<CompletionButton> completionButtons() const;

    // --- Variations (defaults: the package puzzle) -------------------------------------------------
    // Walks the level data to the puzzle and parses it into `model`.
    virtual void readPuzzle();
    // Creates the title (and the package picture).
    virtual void createTitle();
    // The puzzle's best stored rating, 0 when never completed.
    virtual int readStoredRating();
    // Whether bar button 1 is the help button instead of "Next".
    virtual bool firstButtonIsHelp();
    // Bar label font size (25) and the hint counter's place in the Hints label ((100, 14)).
    virtual float barLabelFontSize() const { return 25.0f; }
    virtual engine::Vec2 hintCounterPosition() const { return engine::Vec2(100.0f, 14.0f); }
    // Whether the bar has the words button (7) with its all-found badge.
    virtual bool hasWordsButton() const { return true; }
    // Build steps of the package puzzle only: "Is_Used_Help" = false and the
    // back-key handler (start); banner, quest notice and words list (panels);
    // the elapsed-time counter and the first-play help (end).
    virtual void buildPackageStart();
    virtual void buildPackagePanels();
    virtual void buildPackageEnd();
    // The key under which the first layout is scheduled.
    virtual const char* firstLayoutKey() const { return "reset_item"; }
    // Whether the layout and undo set the tiles' z-order to 1.
    virtual bool layoutSetsTileZOrder() const { return true; }
    // A listed word was found: the progress the package puzzle keeps (found
    // keys, words list, "Leaderboard_Word").
    virtual void recordFoundWord(int j);
    // The Hints button gave a hint: marks "Is_Used_Help".
    virtual void noteHintUsed();
    // The praise word has been typed: runs the completion 0.2 s later.
    virtual void onPraiseTyped();

    // The code the top back button sets (3: puzzle selection).
    virtual int backButtonCode() const { return 3; }

    // Background, top panel, board layer and panels, bottom bar, badge, hint counter.
    void buildBackdropAndBar();
    // Bar button 4: the shop handshake and the shop screen pushed over this one.
    void openShop();
    // The two outcomes of Word_Chack for a listed word j and for a miss.
    void wordFoundSteps(int j);
    void missSteps();
    // Crush animation of tile k, the r-th removed tile of the word.
    void crushTile(int k, int r);
    // Touch routing parts.
    bool tapBackButton(engine::Vec2 world);
    bool startSelection(engine::Vec2 world);
    bool tapBarButton(engine::Vec2 world);
    void onBarButton(int number);
    // A touch down while a popup covers the board goes to the buttons of the
    // popup that action_int names.
    virtual void routePopupTouch(engine::Vec2 world);
    // Runs a new picture/opacity/scale change on a word box and its letter,
    // stopping the change still pending from an earlier one.
    void setWordBoxState(WordBox& wb, engine::ActionPtr boxAction, engine::ActionPtr letterAction);
    // Sets a bar button and its label enabled (255) or disabled (150).
    void setBarButtonEnabled(int number, bool enabled);
    // The scale of a normal tile after tracing: (pw / N) / (bw + 5).
    float tracedNormalScale() const;
    int activeTouchId = -1;  // the finger being followed, -1 = none
    int cellCount() const { return model.cell_count; }
    int gridSide() const { return model.grid_side; }
};
