// The desktop exit dialog that the home screen's back key asks the host for:
// a native question (answered by the headless backend here); the game ends
// only on "Quit", and goes on untouched otherwise.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/Director.h"
#include "game/Globals.h"
#include "host/DesktopHost.h"

namespace screentest {
namespace {

class ExitDialogTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        host::setHostActivity(std::make_unique<host::DesktopHost>());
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

}  // namespace
}  // namespace screentest
