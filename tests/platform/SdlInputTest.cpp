// SDL events to touches and keys: one input path (no doubled taps from the
// events SDL synthesises), coordinates mapped once from the window's
// letterboxed picture to design units, and the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlInput.h"

namespace {

using engine::TouchPhase;

struct Recorded {
    TouchPhase phase;
    int id;
    engine::Vec2 at;
};

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A window of 320 x 568 showing a 640 x 1136 visible area over all of it.
        input.setViewport(engine::Rect(0, 0, 320, 568), {640, 1136});
        sink.touches = [this](TouchPhase phase, const std::vector<engine::Touch>& ts) {
            for (const auto& t : ts) touches.push_back({phase, t.id, t.location});
        };
        sink.key = [this](engine::KeyCode k, bool pressed) {
            keys.push_back(std::to_string(static_cast<int>(k)) + (pressed ? " down" : " up"));
        };
    }

    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0,
                                 Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }

    void feed(const SDL_Event& e) { input.handle(e, sink); }

    platform::SdlInput input;
    platform::InputSink sink;
    std::vector<Recorded> touches;
    std::vector<std::string> keys;
};

TEST_F(SdlInputTest, LeftMouseButtonIsOneTouchInDesignUnits) {
    feed(mouseMotion(10, 10));  // hovering is not a touch
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 284));
    feed(mouseMotion(170, 284));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 170, 568));
    feed(mouseMotion(200, 300));
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].at, engine::Vec2(320, 568));  // window points scaled by 2, y flipped
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].at, engine::Vec2(340, 568));
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[2].at, engine::Vec2(340, 0));
    EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(SdlInputTest, EventsSynthesisedFromTheOtherDeviceAreDropped) {
    // A tap on a touch screen: SDL sends the finger and a mouse copy of it.
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 142, SDL_TOUCH_MOUSEID));
    feed(mouseMotion(161, 142, SDL_TOUCH_MOUSEID));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 160, 142, SDL_TOUCH_MOUSEID));
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    // A mouse click: SDL may send a finger copy of it.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 32, 56));
    feed(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    feed(finger(SDL_FINGERUP, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 32, 56));
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].at, engine::Vec2(320, 852));
    EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[2].phase, TouchPhase::Began);
    EXPECT_EQ(touches[2].at, engine::Vec2(64, 1024));
    EXPECT_EQ(touches[3].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersAreSeparateTouchesWithTheirOwnIds) {
    // Finger positions arrive normalised over the renderer's viewport (the
    // picture's area); they map straight onto the visible area.
    feed(finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 200, 0.75f, 0.5f));
    feed(finger(SDL_FINGERMOTION, 100, 0.25f, 0.75f));
    feed(finger(SDL_FINGERUP, 100, 0.25f, 0.75f));
    feed(finger(SDL_FINGERMOTION, 100, 0.3f, 0.75f));  // already up: ignored
    feed(finger(SDL_FINGERDOWN, 300, 0.5f, 0.0f));     // takes the freed id
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_EQ(touches[0].at, engine::Vec2(160, 568));
    EXPECT_EQ(touches[1].id, 1);
    EXPECT_EQ(touches[1].at, engine::Vec2(480, 568));
    EXPECT_EQ(touches[2].id, 0);
    EXPECT_EQ(touches[2].at, engine::Vec2(160, 284));
    EXPECT_EQ(touches[3].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[4].id, 0);
    EXPECT_EQ(touches[4].at, engine::Vec2(320, 1136));
    EXPECT_EQ(input.activeTouchCount(), 2u);

    touches.clear();
    input.cancelAll(sink);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Cancelled);
    EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(SdlInputTest, PointsOfALetterboxedPictureMapOntoTheVisibleArea) {
    // A 600 x 600 window: the picture is 338 x 600 in the middle, bars left and right.
    input.setViewport(engine::Rect(131, 0, 338, 600), {640, 1136});
    const struct {
        bool finger;
        float x, y;  // window coordinates; for a finger, normalised over the picture's area
        engine::Vec2 expected;
    } cases[] = {
        {false, 131, 0, {0, 1136}},       // the picture's top-left corner
        {false, 300, 300, {320, 568}},    // its middle
        {false, 469, 600, {640, 0}},      // its bottom-right corner
        {false, 65, 300, {-125, 568}},    // in the left bar: past the edge
        {true, 0.5f, 0.5f, {320, 568}},   // a finger in the middle
        {true, 1.0f, 0.0f, {640, 1136}},  // a finger at the top-right corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.finger ? "finger " : "mouse ") << c.x << "," << c.y);
        touches.clear();
        if (c.finger) {
            feed(finger(SDL_FINGERDOWN, 5, c.x, c.y));
            feed(finger(SDL_FINGERUP, 5, c.x, c.y));
        } else {
            feed(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), static_cast<int>(c.y)));
            feed(mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(c.x), static_cast<int>(c.y)));
        }
        ASSERT_EQ(touches.size(), 2u);
        EXPECT_NEAR(touches[0].at.x, c.expected.x, 1.0f);
        EXPECT_NEAR(touches[0].at.y, c.expected.y, 1.0f);
    }
}

TEST_F(SdlInputTest, OtherMouseButtonsAreNotTouches) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(touches.empty());
}

TEST_F(SdlInputTest, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        feed(key(SDL_KEYDOWN, k));
        feed(key(SDL_KEYDOWN, k, 1));  // auto-repeat is not a new press
        feed(key(SDL_KEYUP, k));
    }
    feed(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(keys, (std::vector<std::string>{"6 down", "6 up", "6 down", "6 up", "6 down", "6 up"}));
}

TEST_F(SdlInputTest, WindowEventsAreNotInput) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.handle(e, sink));
}

}  // namespace
