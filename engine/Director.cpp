/*
 * Drives the game one fixed step at a time: it owns the scene stack, queues scene changes and
 * posted tasks, draws frames and routes touches and keys. Requests only enter a queue; step()
 * empties the task queue first, then applies scene changes, then advances the nodes of the top
 * scene and finally the fade. Drawing and input read the state the last step left. The task queue
 * is the one part shared between threads and has its own mutex; the rest carries no lock.
 */
#include "engine/Director.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/Backend.h"
#include "engine/EngineInternal.h"
#include "engine/NodeImpl.h"
#include "engine/Renderer.h"
#include "engine/Services.h"

namespace engine {

namespace {

// Stands in until a platform installs its backend.
class AbsentBackend : public Backend {
  public:
    std::optional<Size> imageSize(const std::string&) override { return std::nullopt; }
    Size measureText(const std::string&, const TextStyle&) override { return {}; }
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
    // Answers at once, inside the call, so a caller waiting for the callback is told of the
    // failure instead of waiting forever.
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override {
        if (done) done(false, path);
    }
    bool messageBox(const std::string&, const std::string&) override { return false; }
    bool openURL(const std::string&) override { return false; }
    std::optional<bool> askQuestion(const std::string&, const std::string&, const std::string&,
                                    const std::string&) override {
        return std::nullopt;
    }
    bool setClipboardText(const std::string&) override { return false; }
    bool hasNetworkRoute() override { return false; }
};

// The posted tasks. Built on first use and never destroyed, so that a worker
// thread still running while the process ends can post without touching a
// destroyed mutex.
struct TaskQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

// The function-local static makes first use from several threads create exactly one queue.
TaskQueue& taskQueue() {
    static TaskQueue* queue = new TaskQueue;
    return *queue;
}

void dropPostedTasks() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(taskQueue().mutex);
        // Swapping leaves the queue empty while holding the lock only briefly. Destroying the
        // tasks here instead could deadlock, since a destructor that posts would lock the same
        // non-recursive mutex again.
        dropped.swap(taskQueue().tasks);
    }
    // Released outside the lock: a task's captures may post again.
}

}  // namespace

// One queued scene change. `scene` is null for a Pop, and `fadeSeconds` is read only for a
// Replace.
struct Director::Pending {
    enum class Kind { Run, Replace, Push, Pop } kind;
    ScenePtr scene;
    float fadeSeconds = 0.0f;
};

struct Director::Transition {
    ScenePtr outgoing;  // already out of the tree; drawn during the first half
    double elapsed = 0.0;
    double duration = 0.0;
};

// Records that a listener accepted a touch when it began, which entitles it to the later phases of
// that touch. The pointer is weak, so a claim does not keep a removed listener alive. One touch
// can have several claims when the listeners do not swallow it.
struct Director::TouchClaim {
    std::weak_ptr<TouchListener> listener;
    int touchId = 0;
};

Director& Director::getInstance() {
    static Director instance;
    return instance;
}

void Director::reset() {
    Director& d = getInstance();
    dropPostedTasks();
    d.pending_.clear();
    d.transition_.reset();
    // The stack is emptied before any scene leaves, so an exit handler that asks for the running
    // scene gets null rather than a scene being torn down.
    std::vector<ScenePtr> stack = std::move(d.stack_);
    d.stack_.clear();
    while (!stack.empty()) {  // top first, each released before the next leaves
        ScenePtr s = std::move(stack.back());
        stack.pop_back();
        s->exitTree();
        s->cleanupSubtree();
    }
    // Cleared only after the scenes have left, so their exit code still reaches the installed
    // backend, for instance to stop music.
    d.backend_ = nullptr;
    d.frameSize_ = {640.0f, 1136.0f};
    d.designSize_ = {640.0f, 1136.0f};
    d.visibleSize_ = {640.0f, 1136.0f};
    d.policy_ = FitPolicy::FixedWidth;
    d.hasDesignResolution_ = false;
    d.animationInterval_ = kFrameInterval;
    d.contentScale_ = 1.0f;
    d.animating_ = true;
    d.endRequested_ = false;
    d.frames_ = 0;
    d.totalTime_ = 0.0;
    d.activeTouches_.clear();
    d.claims_.clear();
    d.stepNodes_.clear();
    dropPostedTasks();  // also those posted by the scenes as they left
}

// --- Backend and screen -----------------------------------------------------------

void Director::setBackend(Backend* backend) {
    backend_ = backend;
}

Backend& Director::getBackend() {
    static AbsentBackend absent;
    return backend_ ? *backend_ : absent;
}

void Director::setDesignResolution(Size design, FitPolicy policy) {
    designSize_ = design;
    policy_ = policy;
    hasDesignResolution_ = true;
    updateVisibleSize();
}

// Keeps the design size on the axis the policy fixes and scales the other by the frame's aspect.
// With a design of 640 x 1136 and a frame of 1080 x 2160, FixedWidth gives 640 x 1280 and
// FixedHeight gives 568 x 1136. Until a design resolution is set, or while a frame side is not
// positive, the previous visible size stays, which also avoids dividing by zero.
void Director::updateVisibleSize() {
    if (!hasDesignResolution_ || frameSize_.width <= 0 || frameSize_.height <= 0) return;
    if (policy_ == FitPolicy::FixedWidth)
        visibleSize_ = {designSize_.width, frameSize_.height * designSize_.width / frameSize_.width};
    else
        visibleSize_ = {frameSize_.width * designSize_.height / frameSize_.height, designSize_.height};
}

// Width alone is enough because both policies keep the frame's aspect: 1080 pixels over 640
// visible units gives 1.6875 on either axis.
float Director::getViewScale() const {
    if (visibleSize_.width <= 0) return 1.0f;
    return frameSize_.width / visibleSize_.width;
}

// --- Scenes ---------------------------------------------------------------------------

void Director::runWithScene(ScenePtr scene) {
    if (!scene) return;
    pending_.push_back(std::make_shared<Pending>(Pending{Pending::Kind::Run, std::move(scene), 0.0f}));
}

void Director::replaceScene(ScenePtr scene, float fadeSeconds) {
    if (!scene) return;
    pending_.push_back(
        std::make_shared<Pending>(Pending{Pending::Kind::Replace, std::move(scene), fadeSeconds}));
}

void Director::pushScene(ScenePtr scene) {
    if (!scene) return;
    pending_.push_back(std::make_shared<Pending>(Pending{Pending::Kind::Push, std::move(scene), 0.0f}));
}

void Director::popScene() {
    pending_.push_back(std::make_shared<Pending>(Pending{Pending::Kind::Pop, nullptr, 0.0f}));
}

Scene* Director::getRunningScene() const {
    // The pointer is borrowed from the stack, so it must not be kept across a step that may
    // replace or pop the scene.
    return stack_.empty() ? nullptr : stack_.back().get();
}

bool Director::isInTransition() const {
    return transition_ != nullptr;
}

void Director::applyPendingChanges() {
    if (pending_.empty()) return;
    // Changes asked for while these apply (e.g. from an onEnter) wait for the next step.
    std::vector<std::shared_ptr<Pending>> changes;
    // Taking the whole list also keeps the loop below valid, since a handler that queues a change
    // appends to `pending_` and not to the vector being walked.
    changes.swap(pending_);
    // Any batch of changes ends the preparing of a scene built ahead, even if each change in it
    // turns out to be ignored.
    prepared_.reset();
    for (auto& change : changes) {
        const ScenePtr& scene = change->scene;
        // A scene may be on the stack only once, as it would otherwise enter the tree twice. A Pop
        // carries no scene and passes this test.
        if (scene && std::find(stack_.begin(), stack_.end(), scene) != stack_.end()) {
            log("Director: the scene is already on the stack; change ignored");
            continue;
        }
        // Touches already down lose their listeners here, so a finger held across the change
        // reaches no single-touch listener until it begins again. Its history in `activeTouches_`
        // stays.
        claims_.clear();
        switch (change->kind) {
            case Pending::Kind::Run:
            case Pending::Kind::Replace: {
                // With nothing to fade from, the first scene appears at once, even for a Replace
                // with a fade time.
                if (stack_.empty()) {
                    stack_.push_back(scene);
                    scene->enterTree();
                    break;
                }
                // This reference keeps the old scene alive once its stack slot is overwritten.
                // Only the top is replaced; scenes covered below it stay where they are.
                ScenePtr old = stack_.back();
                stack_.back() = scene;
                old->exitTree();
                old->cleanupSubtree();
                transition_.reset();  // a running fade ends; its old scene goes now
                scene->enterTree();
                if (change->kind == Pending::Kind::Replace && change->fadeSeconds > 0.0f) {
                    auto t = std::make_shared<Transition>();
                    t->outgoing = std::move(old);
                    t->duration = change->fadeSeconds;
                    transition_ = std::move(t);
                }
                break;  // without a fade, `old` is released here
            }
            case Pending::Kind::Push:
                // The covered scene does not leave the tree; it pauses because step() and input
                // dispatch look only at the top. That is why a Pop does not call enterTree() on
                // the scene it uncovers.
                stack_.push_back(scene);
                scene->enterTree();
                break;
            case Pending::Kind::Pop: {
                if (stack_.empty()) break;
                ScenePtr top = stack_.back();
                stack_.pop_back();
                top->exitTree();
                top->cleanupSubtree();
                // This only sets a flag, so later changes of the same batch still apply. A Pop on
                // an already empty stack does not set it.
                if (stack_.empty()) end();
                break;
            }
        }
    }
}

// --- Main-thread tasks ----------------------------------------------------------------

void Director::postTask(std::function<void()> task) {
    if (!task) return;
    TaskQueue& q = taskQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

// Tasks already taken for running are not counted: with three queued, the first one to run sees 0
// unless more were posted meanwhile.
size_t Director::getPendingTaskCount() {
    TaskQueue& q = taskQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.tasks.size();
}

void Director::runPostedTasks() {
    std::deque<std::function<void()>> batch;
    {
        TaskQueue& q = taskQueue();
        std::lock_guard<std::mutex> lock(q.mutex);
        batch.swap(q.tasks);
    }
    // Run without the lock, so a task (or another thread meanwhile) can post.
    for (auto& task : batch) task();
}

// --- Frame --------------------------------------------------------------------------

void Director::step(float dt) {
    // The second test turns a step() called from inside a task or callback into a no-op, so the
    // node list in use is not rebuilt under the loop.
    if (!animating_ || stepping_) return;
    stepping_ = true;
    runPostedTasks();
    applyPendingChanges();

    if (!stack_.empty()) {
        const ScenePtr& top = stack_.back();
        stepNodes_.clear();
        // The list is a snapshot holding shared references: a node removed by a callback stays
        // alive until the list is cleared, and a node added by one is not visited in this step.
        collectBusyNodes(top, stepNodes_);
        detail::beginDirectorStep();
        for (auto& node : stepNodes_) {
            // Nodes removed by an earlier callback of this step have left the tree.
            if (node->isRunning()) node->stepSchedulesAndActions(dt);
        }
        detail::endDirectorStep();
        // Releases the node references but keeps the vector's capacity for the next step.
        stepNodes_.clear();
    }

    if (transition_) {
        transition_->elapsed += dt;
        // The tolerance ends the fade on the intended step when the summed steps round to just
        // below the duration; without it the fade could last one frame more.
        if (transition_->elapsed + detail::kTimeEpsilon >= transition_->duration) transition_.reset();
    }
    totalTime_ += dt;
    ++frames_;
    advanceWallClock(dt);
    stepping_ = false;
}

// Walks depth first, so a parent with work comes before its children. A node without work is left
// out, but its children are still searched.
void Director::collectBusyNodes(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& out) {
    if (node->hasWork()) out.push_back(node);
    for (const auto& c : node->children_) collectBusyNodes(c, out);
}

void Director::drawFrame(Renderer& renderer) {
    const AffineTransform identity;
    // A scene about to be shown is seen by the renderer after the frame.
    auto prepare = [&](Scene* next) {
        if (!next || !renderer.prepares()) return;
        renderer.beginPreparing();
        next->visit(renderer, identity);
        renderer.endPreparing();
    };
    if (transition_) {
        // Progress runs from 0 to 1, with the scenes swapped at 0.5 where the overlay is fully
        // black. In a fade of 1 second, 0.25 s gives darkness 0.5 and alpha 128 over the old
        // scene, and 0.75 s gives the same alpha over the new one.
        const double p = transition_->duration > 0 ? transition_->elapsed / transition_->duration : 1.0;
        Scene* shown = p < 0.5 ? transition_->outgoing.get() : getRunningScene();
        const double dark = p < 0.5 ? p * 2.0 : (1.0 - p) * 2.0;
        if (shown) shown->visit(renderer, identity);
        const auto alpha = static_cast<uint8_t>(std::clamp(dark, 0.0, 1.0) * 255.0 + 0.5);
        renderer.fillRect(Rect(0, 0, visibleSize_.width, visibleSize_.height), identity,
                          Color4B{0, 0, 0, alpha});
        // While the old scene fades out, the new one is readied.
        if (getRunningScene() != shown) prepare(getRunningScene());
        return;
    }
    if (Scene* s = getRunningScene()) s->visit(renderer, identity);
    prepare(prepared_.get());
}

// --- Input ----------------------------------------------------------------------------

bool Director::acceptsInput() const {
    return !stack_.empty() && !transition_;
}

// One listener with its node; one of the three listener pointers is filled in. The shared
// references keep both alive while handlers run, even if a handler removes them.
struct Director::ListenerEntry {
    std::shared_ptr<Node> node;
    std::shared_ptr<TouchListener> single;
    std::shared_ptr<MultiTouchListener> multi;
    std::shared_ptr<KeyListener> key;
};

// Entries in draw order; dispatch walks them backwards, so what is drawn on
// top hears first, and a node's listeners in the order they were added.
void Director::collectListeners(const std::shared_ptr<Node>& node, std::vector<ListenerEntry>& out,
                                bool keys) {
    // Sorting first makes the order match the z-order. Children at -1, 0 and 2 give the list -1,
    // the node itself, 0, 2, which dispatch hears as 2, 0, the node, -1.
    node->sortChildrenIfNeeded();
    const auto& children = node->children_;
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i) collectListeners(children[i], out, keys);
    if (node->impl_) {
        const Node::Impl& im = *node->impl_;
        if (keys) {
            // Added in reverse because dispatch also walks in reverse: listeners K1 and K2 are
            // stored as K2, K1 and heard as K1, K2.
            for (auto it = im.keyListeners.rbegin(); it != im.keyListeners.rend(); ++it)
                out.push_back({node, nullptr, nullptr, *it});
        } else {
            // Multi-touch entries go in before the single-touch ones, so the backward walk reaches
            // a node's single-touch listeners first, and a touch they swallow is hidden from its
            // multi-touch listeners.
            for (auto it = im.multiTouchListeners.rbegin(); it != im.multiTouchListeners.rend(); ++it)
                out.push_back({node, nullptr, *it, nullptr});
            for (auto it = im.touchListeners.rbegin(); it != im.touchListeners.rend(); ++it)
                out.push_back({node, *it, nullptr, nullptr});
        }
    }
    for (; i < children.size(); ++i) collectListeners(children[i], out, keys);
}

void Director::dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches) {
    // Keep each touch's history, also while input is ignored.
    std::vector<Touch> event;
    event.reserve(touches.size());
    for (const Touch& in : touches) {
        auto it = std::find_if(activeTouches_.begin(), activeTouches_.end(),
                               [&](const Touch& t) { return t.id == in.id; });
        Touch t = in;
        // An id without history is treated as new even in a later phase, so its start and previous
        // locations equal the current one. A repeated Began restarts the history instead of adding
        // a second record.
        if (phase == TouchPhase::Began || it == activeTouches_.end()) {
            t.startLocation = in.location;
            t.previousLocation = in.location;
            if (it != activeTouches_.end())
                *it = t;
            else
                activeTouches_.push_back(t);
        } else {
            t.startLocation = it->startLocation;
            t.previousLocation = it->location;
            *it = t;
        }
        event.push_back(t);
    }
    const bool finishing = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    auto forget = [&] {
        if (!finishing) return;
        for (const Touch& t : touches) {
            std::erase_if(activeTouches_, [&](const Touch& a) { return a.id == t.id; });
            std::erase_if(claims_, [&](const TouchClaim& c) { return c.touchId == t.id; });
        }
    };
    if (!acceptsInput() || event.empty()) {
        // A touch that begins while input is ignored must not inherit a claim left under the same
        // id, or its later moves would reach a listener that never accepted it.
        if (phase == TouchPhase::Began)
            for (const Touch& t : event)
                std::erase_if(claims_, [&](const TouchClaim& c) { return c.touchId == t.id; });
        forget();
        return;
    }

    Scene* top = getRunningScene();
    std::vector<ListenerEntry> entries;
    collectListeners(stack_.back(), entries, false);

    // Holds the touches not yet swallowed; the walk stops once it is empty.
    std::vector<Touch> remaining = event;
    for (auto it = entries.rbegin(); it != entries.rend() && !remaining.empty(); ++it) {
        ListenerEntry& e = *it;
        // Checked again for each entry because an earlier handler may have taken the node out of
        // the tree or moved it to another scene.
        if (!e.node->isRunning() || e.node->getScene() != top) continue;
        if (e.single) {
            TouchListener& l = *e.single;
            if (!l.enabled) continue;
            for (size_t i = 0; i < remaining.size();) {
                const Touch t = remaining[i];
                bool claimed = false;
                if (phase == TouchPhase::Began) {
                    // Only a listener whose handler returns true gets the later phases; one
                    // without this handler claims nothing.
                    if (l.onTouchBegan && l.onTouchBegan(t)) {
                        claims_.push_back({e.single, t.id});
                        claimed = true;
                    }
                } else {
                    // An expired claim locks to null, which cannot equal the non-null listener
                    // here, so it never matches.
                    claimed = std::any_of(claims_.begin(), claims_.end(), [&](const TouchClaim& c) {
                        return c.touchId == t.id && c.listener.lock() == e.single;
                    });
                    if (claimed) {
                        const auto& fn = phase == TouchPhase::Moved   ? l.onTouchMoved
                                         : phase == TouchPhase::Ended ? l.onTouchEnded
                                                                      : l.onTouchCancelled;
                        if (fn) fn(t);
                    }
                }
                // After an erase the next touch slides into the same index, so `i` stays:
                // swallowing the first of two touches leaves the second at 0.
                if (claimed && l.swallowTouches)
                    remaining.erase(remaining.begin() + static_cast<long>(i));
                else
                    ++i;
            }
        } else if (e.multi) {
            MultiTouchListener& l = *e.multi;
            if (!l.enabled) continue;
            const auto& fn = phase == TouchPhase::Began   ? l.onTouchesBegan
                             : phase == TouchPhase::Moved ? l.onTouchesMoved
                             : phase == TouchPhase::Ended ? l.onTouchesEnded
                                                          : l.onTouchesCancelled;
            if (fn) fn(remaining);
        }
    }
    // Runs after the handlers, because the Ended and Cancelled phases still need the claims to
    // find their listeners.
    forget();
}

// Uses id 0 each time, so successive calls continue one touch and share its history and claims.
void Director::dispatchTouch(TouchPhase phase, Vec2 location) {
    Touch t;
    t.id = 0;
    t.location = location;
    dispatchTouches(phase, {t});
}

void Director::dispatchKey(KeyCode key, bool pressed) {
    if (!acceptsInput()) return;
    Scene* top = getRunningScene();
    std::vector<ListenerEntry> entries;
    collectListeners(stack_.back(), entries, true);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->node->isRunning() || it->node->getScene() != top) continue;
        KeyListener& l = *it->key;
        if (!l.enabled) continue;
        const bool swallow = l.swallowKeys;  // read first: the handler may drop the listener
        // A copy, so a handler that replaces its own function on the listener does not destroy the
        // one being run.
        const auto fn = pressed ? l.onKeyPressed : l.onKeyReleased;
        if (fn) fn(key);
        // An enabled listener that swallows stops the key even when it has no handler for this
        // direction.
        if (swallow) break;
    }
}

}  // namespace engine
