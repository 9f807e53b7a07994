/*
 * Turns SDL mouse, finger and key events into engine touches and a Back key, passed to the
 * callbacks of an InputSink. handle tracks the pressed mouse button and each finger from press to
 * release, so that moves and releases carry the id given at the press. setViewport has to be
 * called before events arrive, since positions are scaled by it, and cancelAll ends whatever is
 * still held.
 */
#include "platform/sdl/SdlInput.h"

#include "engine/Director.h"
#include "engine/Services.h"

namespace platform {

// The callbacks hold the director by reference, so it must outlive the sink.
InputSink directorInputSink(engine::Director& director) {
    InputSink sink;
    sink.touches = [&director](engine::TouchPhase phase, const std::vector<engine::Touch>& touches) {
        director.dispatchTouches(phase, touches);
    };
    sink.key = [&director](engine::KeyCode key, bool pressed) { director.dispatchKey(key, pressed); };
    return sink;
}

void SdlInput::setViewport(engine::Rect area, engine::Size visibleSize) {
    area_ = area;
    visible_ = visibleSize;
}

// Window y runs down and the result's y runs up from the area's bottom edge. With an 800 x 600
// area at (100, 0) and a visible size of 400 x 300, (500, 150) becomes (200, 225). Points outside
// the area are not clamped; an empty area scales by 1.
engine::Vec2 SdlInput::fromWindow(float x, float y) const {
    const float sx = area_.size.width > 0 ? visible_.width / area_.size.width : 1.0f;
    const float sy = area_.size.height > 0 ? visible_.height / area_.size.height : 1.0f;
    return {(x - area_.origin.x) * sx, (area_.origin.y + area_.size.height - y) * sy};
}

// The smallest id held by neither mouse nor finger: with 0 and 2 in use it returns 1.
int SdlInput::freeId() const {
    for (int id = 0;; ++id) {
        bool used = mouseDown_ && mouse_.id == id;
        for (const auto& [finger, touch] : touches_) used = used || touch.id == id;
        if (!used) return id;
    }
}

void SdlInput::send(const InputSink& sink, engine::TouchPhase phase, int id, engine::Vec2 location) {
    if (!sink.touches) return;
    if (logging_) {
        // Indexed by the phase's value, so the names must follow the enum's order.
        static const char* const kPhase[] = {"began", "moved", "ended", "cancelled"};
        engine::log("input: touch %s id=%d at (%.1f, %.1f)", kPhase[static_cast<int>(phase)], id, location.x,
                    location.y);
    }
    engine::Touch t;
    t.id = id;
    t.location = location;
    t.startLocation = location;
    t.previousLocation = location;
    sink.touches(phase, {t});
}

// True means the event type belongs to input, even if this event was ignored.
bool SdlInput::handle(const SDL_Event& e, const InputSink& sink) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events; those are skipped here, or one tap would
            // arrive twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const engine::Vec2 p = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (mouseDown_) return true;
                // The id is chosen before mouseDown_ is set, otherwise the previous press's id
                // would count as taken.
                mouse_ = {freeId(), p};
                mouseDown_ = true;
                send(sink, engine::TouchPhase::Began, mouse_.id, p);
            } else if (mouseDown_) {
                mouseDown_ = false;
                send(sink, engine::TouchPhase::Ended, mouse_.id, p);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
            mouse_.last = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            send(sink, engine::TouchPhase::Moved, mouse_.id, mouse_.last);
            return true;
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // Finger positions are fractions with y down: (0.25, 0.25) at 400 x 300 becomes (100,
            // 225).
            const engine::Vec2 p{e.tfinger.x * visible_.width, (1.0f - e.tfinger.y) * visible_.height};
            auto it = touches_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it != touches_.end()) return true;
                const int id = freeId();
                touches_.emplace(e.tfinger.fingerId, Active{id, p});
                send(sink, engine::TouchPhase::Began, id, p);
            } else if (it != touches_.end()) {
                // Copied out because the erase below invalidates the iterator.
                const int id = it->second.id;
                it->second.last = p;
                if (e.type == SDL_FINGERUP) touches_.erase(it);
                send(sink, e.type == SDL_FINGERUP ? engine::TouchPhase::Ended : engine::TouchPhase::Moved, id,
                     p);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k != SDLK_ESCAPE && k != SDLK_BACKSPACE && k != SDLK_AC_BACK) return true;
            // A held key reports one press, not a stream of them.
            if (e.key.repeat) return true;
            if (!sink.key) return true;
            if (logging_) engine::log("input: key back %s", e.type == SDL_KEYDOWN ? "pressed" : "released");
            sink.key(engine::KeyCode::Back, e.type == SDL_KEYDOWN);
            return true;
        }
        default:
            return false;
    }
}

// Uses the last known positions, as no event supplies one. Releases that arrive afterwards find
// nothing held and are ignored.
void SdlInput::cancelAll(const InputSink& sink) {
    if (mouseDown_) {
        mouseDown_ = false;
        send(sink, engine::TouchPhase::Cancelled, mouse_.id, mouse_.last);
    }
    for (const auto& [finger, touch] : touches_)
        send(sink, engine::TouchPhase::Cancelled, touch.id, touch.last);
    touches_.clear();
}

}  // namespace platform
