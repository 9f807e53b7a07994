// The desktop exit dialog that the home screen's back key asks the host for:
// a native question (answered by the headless backend here), or the game's
// own panel where the platform shows no dialogs; the game ends only on
// "Quit", and goes on untouched otherwise.

#include <gtest/gtest.h>

#include <optional>

#include "ScreenFixture.h"
#include "engine/Director.h"
#include "game/Globals.h"
#include "host/DesktopHost.h"
#include "host/ExitDialog.h"

namespace screentest {
namespace {

class ExitDialogTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        host::setHostActivity(std::make_unique<host::DesktopHost>());
    }
    // The game's own dialog's button with this label text.
    engine::Node* button(const std::string& text) {
        for (const auto& child : director().getRunningScene()->getChildren()) {
            if (child->getName() != host::kExitDialogName) continue;
            for (const auto& panelChild : child->getChildren())
                for (const auto& b : panelChild->getChildren())
                    for (const auto& label : b->getChildren())
                        if (label->describe().find("\"" + text + "\"") != std::string::npos) return b.get();
        }
        return nullptr;
    }
};

TEST_F(ExitDialogTest, BackAsksAndOnlyYesQuits) {
    Main_Screen* home = openHome();
    pressBack();
    ASSERT_EQ(backend().questions().size(), 1u);
    EXPECT_EQ(backend().questions()[0].first, "Quit Quillimar?");
    advance(1.0);
    EXPECT_FALSE(director().isEndRequested()) << "answered Play on";
    EXPECT_EQ(runningScreen<Main_Screen>(), home);
    tapNode(home->barButton(8));  // the home screen still takes touches
    advance(0.5);
    EXPECT_TRUE(issubPopupOpen);
    pressBack();  // closes the daily panel: no question
    advance(1.1);
    EXPECT_EQ(backend().questions().size(), 1u);

    backend().setQuestionAnswer(true);
    pressBack();
    EXPECT_EQ(backend().questions().size(), 2u);
    EXPECT_TRUE(director().isEndRequested());
}

// Where the platform shows no dialogs, the game's own panel asks instead.
TEST_F(ExitDialogTest, WithoutNativeDialogsBackOpensThePanelAndBackOrPlayOnClosesIt) {
    backend().setQuestionAnswer(std::nullopt);
    Main_Screen* home = openHome();
    pressBack();
    advance(0.1);
    ASSERT_TRUE(host::isExitDialogOpen());
    pressBack();
    advance(0.1);
    EXPECT_FALSE(host::isExitDialogOpen());

    pressBack();
    advance(0.1);
    ASSERT_NE(button("Play on"), nullptr);
    tapNode(button("Play on"));
    advance(0.1);
    EXPECT_FALSE(host::isExitDialogOpen());
    EXPECT_FALSE(director().isEndRequested());
    EXPECT_EQ(runningScreen<Main_Screen>(), home);
}

TEST_F(ExitDialogTest, WithoutNativeDialogsQuitEndsTheGameAndTouchesNeverReachTheHomeScreen) {
    backend().setQuestionAnswer(std::nullopt);
    Main_Screen* home = openHome();
    pressBack();
    advance(0.1);
    // A tap on the dialog's panel outside its buttons, over the Play button
    // underneath, does nothing.
    tap(engine::Vec2(320, 531));
    advance(2.0);
    EXPECT_EQ(runningScreen<Main_Screen>(), home);
    EXPECT_TRUE(host::isExitDialogOpen());

    ASSERT_NE(button("Quit"), nullptr);
    tapNode(button("Quit"));
    EXPECT_TRUE(director().isEndRequested());
}

}  // namespace
}  // namespace screentest
