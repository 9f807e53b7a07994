// The desktop exit dialog that the home screen's back key asks for: it covers
// the home screen, takes its touches, and either ends the game or closes.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/Director.h"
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
    // The dialog's button with this label text.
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

TEST_F(ExitDialogTest, BackOpensItAndBackOrPlayOnClosesIt) {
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

TEST_F(ExitDialogTest, QuitEndsTheGameAndTouchesNeverReachTheHomeScreen) {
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
