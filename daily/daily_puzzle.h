#pragma once
// `daily_puzzle`: the daily puzzle screen. It plays daily puzzle
// `daily_level` of the folded day (`daily_year`, `daily_month`, `daily_date`)
// that the home screen's daily panel chose, and is the puzzle screen
// (`play_area`) with its variations:
//   - the puzzle comes from the level data's "Daily" section and its title is
//     the puzzle's "Hader_Name";
//   - the bar has Help in slot 1, larger labels, no words button; there are
//     no hidden words, no words list, no banners, no quests, achievements,
//     counters or unlocking, no loading screen and no back key;
//   - tiles keep their z-order through layout, undo and reset;
//   - hints are free once the puzzle had a rating when the screen was built;
//   - the first completion of each daily puzzle offers a gift of hints in
//     three boxes (action_int 70) before the completion;
//   - the rating and the attempts are kept under day keys, and the completion
//     panel has two buttons: home and replay;
//   - the video poll waits through a failed video until AdNetwork stores 2 in
//     "isRecievedVideoAd";
//   - the help pages use the daily arrows.
// It is left only towards the home screen (top back button, panel button 2)
// or into a new copy of itself (panel button 3).

#include <memory>
#include <string>
#include <vector>

#include "puzzle/play_area.h"
#include "ui/Popup.h"

namespace engine {
class Sprite;
}

class daily_puzzle : public play_area {
  public:
    // A new, fully built screen for the daily globals, not yet in a scene.
    static std::shared_ptr<daily_puzzle> create();
    const char* typeName() const override { return "daily_puzzle"; }

    // The hint amounts of the three gift boxes, in box order (filled by Rendom_generated).
    std::vector<int> gift_values;
    // Hints won from the gift on this screen and not yet added to the
    // balance; the completion adds them with the rating, in one flush.
    int gift_hint_count = 0;
    // The puzzle's "Hader_Name".
    std::string header_name;

    // The gift popup, built when the praise word of a first completion ends.
    struct Gift {
        ui::ParkedPopup popup;                  // parked at (GameLayerPositionX, 2600)
        engine::Sprite* boxes[3] = {};          // "daily_bouns_box.png"; tag 10 once one is chosen
        engine::Sprite* gifts[3] = {};          // "gift_hint_%d.png", tag = its value, scale 0 until revealed
        engine::Sprite* bonusLabel = nullptr;   // "daily_bouns_labal_1.png", hidden after the choice
        engine::Sprite* rewardLabel = nullptr;  // "gift_hint_labal_%d.png" of the chosen value
        engine::Sprite* getButton = nullptr;    // "gift_hint_labal_get.png", shown 2.0 s after the choice
        int chosen = -1;                        // the box chosen, 0..2
    };
    Gift gift;

    // Builds and slides in the gift popup (action_int 70).
    void gift_layer_Create();
    // Seeds the shared random generator with the clock and fills gift_values
    // with L, L + 1, L + 2 (L = daily_level) in a shuffled order.
    void Rendom_generated();
    // A random index below n (rand() mod n).
    int myrandom(int n);
    // Closes the gift popup and runs the completion 0.8 s later.
    void get_Btn_Effect();
    // Touch downs while the gift popup is open.
    void giftTouch(engine::Vec2 world);

    void actionReplay() override;

  protected:
    engine::ScenePtr buildAgain() const override;
    std::vector<CompletionButton> completionButtons() const override;

    void readPuzzle() override;
    void createTitle() override;
    int readStoredRating() override;
    bool firstButtonIsHelp() override { return true; }
    float barLabelFontSize() const override { return 30.0f; }
    engine::Vec2 hintCounterPosition() const override { return engine::Vec2(113.0f, 18.0f); }
    bool hasWordsButton() const override { return false; }
    void buildPackageStart() override {}
    void buildPackagePanels() override {}
    void buildPackageEnd() override {}
    const char* firstLayoutKey() const override { return "set_touch_on"; }
    bool layoutSetsTileZOrder() const override { return false; }
    void recordFoundWord(int) override {}
    void noteHintUsed() override {}
    void onPraiseTyped() override;
    int backButtonCode() const override { return 0; }
    void routePopupTouch(engine::Vec2 world) override;

    void recordCompletion() override;
    void completionTail() override {}
    void completionQuestCheck() override {}

    bool videoPollGivesUp(int state) const override;
    ui::PagedHelpLook helpPagesLook() const override;

  private:
    // Opens box i (0..2): its picture, its gift rising to `scale`.
    void openBox(int i, float scale, float delay);
};
