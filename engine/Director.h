#pragma once
// The director: the scene stack, the fixed-step frame, input dispatch, the
// design resolution, and the installed backend.
//
// Scene changes (run, replace, push, pop) take effect at the start of the next
// step. A replaced scene leaves the tree when the change takes effect and is
// destroyed after its transition. A scene covered by a push is paused (no
// input, schedules or actions) until it is on top again. Input is ignored
// while a transition runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace engine {

class Backend;
class Renderer;

enum class FitPolicy {
    FixedWidth,   // the design width fills the screen width; the visible height follows the aspect
    FixedHeight,  // the design height fills the screen height; the visible width follows the aspect
};

class Director {
  public:
    static constexpr float kFrameInterval = 1.0f / 60.0f;

    static Director& getInstance();
    // Drops every scene (each leaves the tree and is released) and restores the
    // start-up state, including no backend (tests use it between cases).
    static void reset();

    // --- Backend and screen ---
    void setBackend(Backend* backend);  // not owned; must outlive its use
    // The installed backend; without one, a backend that knows no pictures,
    // measures every text as 0 x 0 and ignores audio and dialogs.
    Backend& getBackend();
    bool hasBackend() const { return backend_ != nullptr; }
    // The drawing surface's size in pixels, as the platform reports it.
    // The visible size follows a later change of the frame size.
    void setFrameSize(Size pixels) {
        frameSize_ = pixels;
        updateVisibleSize();
    }
    Size getFrameSize() const { return frameSize_; }
    // Sets the design resolution; the visible size follows from the frame size and policy.
    void setDesignResolution(Size design, FitPolicy policy);
    Size getDesignResolution() const { return designSize_; }
    // The visible area in design units (world space is (0,0)-(visible size)).
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0.0f, 0.0f}; }
    // Pixels per design unit on the drawing surface.
    float getViewScale() const;
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }

    // --- Scenes ---
    // The first scene (when a scene already runs: a replace without fade).
    void runWithScene(ScenePtr scene);
    // fadeSeconds > 0: a fade through black of that length.
    void replaceScene(ScenePtr scene, float fadeSeconds = 0.0f);
    void pushScene(ScenePtr scene);
    // Popping the last scene leaves none and asks the main loop to end.
    void popScene();
    Scene* getRunningScene() const;  // the top of the stack (after pending changes apply)
    size_t getSceneCount() const { return stack_.size(); }
    bool isInTransition() const;
    // A scene built ahead, to be shown soon without a fade (not on the
    // stack): until the next scene change, every frame also shows it to a
    // renderer that prepares (Renderer::prepares), so that its first frame
    // finds what it draws ready.
    void prepareScene(ScenePtr scene) { prepared_ = std::move(scene); }

    // --- Main-thread tasks ---
    // Hands a task to the main thread. Any thread may call it at any time, also
    // while a step runs and while the process is ending; it never waits for a
    // task to finish. Each task runs once, on the main thread, at the start of
    // the next step() that runs (before that step's pending scene changes, so a
    // scene change a task asks for applies in the same step), in the order the
    // tasks were posted. A task posted while tasks run (also by a task) waits
    // for the following step. While the frame loop is stopped tasks wait; reset()
    // drops the tasks not yet run. An empty task is ignored.
    // Static, so that a thread still running while the process ends never
    // needs the director object itself.
    static void postTask(std::function<void()> task);
    // Tasks posted and not yet run.
    static size_t getPendingTaskCount();

    // --- Frame ---
    // One frame of dt seconds: run the posted tasks, apply pending scene changes, run the running
    // scene's schedules and actions, advance the transition, the simulated
    // clock and the frame counter. Does nothing while the frame loop is stopped.
    void step(float dt = kFrameInterval);
    // Draws the current frame (the running scene, and during a fade the
    // scenes involved with the black overlay); then shows a renderer that
    // prepares the scene about to be shown, if any.
    void drawFrame(Renderer& renderer);
    // Background/foreground: a stopped loop makes step() do nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    uint64_t getFrameCount() const { return frames_; }
    double getTotalTime() const { return totalTime_; }
    // Asks the platform's main loop to end after this frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // --- Input, from the platform ---
    void dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches);
    // Convenience for one touch (id 0).
    void dispatchTouch(TouchPhase phase, Vec2 location);
    // Whether a touch is down (began and not yet ended or cancelled).
    bool isTouchDown() const { return !activeTouches_.empty(); }
    // The platform fills each Touch's id and location; the director fills in
    // startLocation and previousLocation from the touch's history.
    void dispatchKey(KeyCode key, bool pressed);

  private:
    Director() = default;
    struct Pending;
    struct Transition;
    struct TouchClaim;
    struct ListenerEntry;
    static void collectBusyNodes(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& out);
    static void collectListeners(const std::shared_ptr<Node>& node, std::vector<ListenerEntry>& out,
                                 bool keys);
    void applyPendingChanges();
    void runPostedTasks();
    void updateVisibleSize();
    bool acceptsInput() const;

    Backend* backend_ = nullptr;
    Size frameSize_{640.0f, 1136.0f};
    Size designSize_{640.0f, 1136.0f};
    Size visibleSize_{640.0f, 1136.0f};
    float animationInterval_ = kFrameInterval;
    float contentScale_ = 1.0f;
    std::vector<ScenePtr> stack_;
    std::vector<std::shared_ptr<Pending>> pending_;
    std::shared_ptr<Transition> transition_;
    ScenePtr prepared_;
    bool animating_ = true;
    bool endRequested_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0.0;
    std::vector<Touch> activeTouches_;
    std::vector<TouchClaim> claims_;
    FitPolicy policy_ = FitPolicy::FixedWidth;
    bool hasDesignResolution_ = false;
    bool stepping_ = false;
    std::vector<std::shared_ptr<Node>> stepNodes_;  // reused every step, so a frame does not allocate
};

}  // namespace engine
