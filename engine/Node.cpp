/*
 * Keeps the node tree in draw order, moves nodes in and out of the running state and steps each
 * node's own work. Tree changes happen at once, while sorting and the local transform wait behind
 * flags until something reads them. Actions, timers and the update flag carry the serial of the
 * director step they were added in; a director step advances only older stamps, so new work waits
 * for the next. Work that ends while a node is stepping is marked dead and erased after the loops,
 * because callbacks may add or stop work.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/Action.h"
#include "engine/EngineInternal.h"
#include "engine/Input.h"
#include "engine/NodeImpl.h"
#include "engine/Scene.h"
#include "engine/Services.h"

namespace engine {

namespace detail {
namespace {
// Starts at 0 and the first step is serial 1: work stamped 0 before it runs in step 1, work added
// during step 1 waits for step 2.
uint64_t g_stepSerial = 0;
int g_stepDepth = 0;
}  // namespace

uint64_t currentStepSerial() {
    return g_stepSerial;
}
bool insideDirectorStep() {
    return g_stepDepth > 0;
}
void beginDirectorStep() {
    ++g_stepSerial;
    ++g_stepDepth;
}
void endDirectorStep() {
    --g_stepDepth;
}
}  // namespace detail

namespace {
uint64_t g_arrivalCounter = 0;

// The serial a new action or timer is stamped with.
uint64_t stampNow() {
    return detail::currentStepSerial();
}

// The newest stamp that the current stepping may advance. Outside a director
// step (a test stepping a node by hand) everything advances.
uint64_t advanceLimit() {
    return detail::insideDirectorStep() ? detail::currentStepSerial() : UINT64_MAX;
}
}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children can outlive this node when someone else holds them too, so their plain back pointer
    // must not be left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

Node::Impl& Node::impl() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    return *impl_;
}

bool Node::hasWork() const {
    return impl_ && (!impl_->actions.empty() || !impl_->timers.empty() || impl_->updateScheduled);
}

// --- Tree ---------------------------------------------------------------------

void Node::addChildNode(std::shared_ptr<Node> child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_ != nullptr) {
        log("Node: %s already has a parent; not added again", child->typeName());
        return;
    }
    if (child.get() == this) return;
    child->parent_ = this;
    child->zOrder_ = zOrder;
    if (tag != kNoTag) child->tag_ = tag;
    child->orderOfArrival_ = ++g_arrivalCounter;
    // A larger arrival number already sorts last among equals, so only a higher z at the end
    // breaks the order: after z 0 and 5, another 5 keeps the flag, while a 3 clears it.
    if (!children_.empty() && children_.back()->zOrder_ > zOrder) childrenSorted_ = false;
    children_.push_back(child);
    if (running_) child->enterTree();
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, true);
            return;
        }
    }
}

void Node::removeChildByTag(int tag) {
    if (Node* c = getChildByTag(tag)) removeChild(c);
}

void Node::removeAllChildren() {
    std::vector<std::shared_ptr<Node>> snapshot = children_;
    for (auto& c : snapshot) removeChild(c.get());
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::detachChild(size_t index, bool cleanup) {
    std::shared_ptr<Node> child = children_[index];  // alive until we are done here
    // The parent link is cut last, so onExit can still reach the parent and the scene. Cleanup
    // follows onExit, so work scheduled in there is dropped as well.
    if (child->running_) child->exitTree();
    if (cleanup) child->cleanupSubtree();
    // onExit may have changed the children; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (childrenSorted_) return;
    // std::sort is not stable; the arrival number decides between equal z values and keeps
    // insertion order.
    std::sort(children_.begin(), children_.end(), [](const auto& l, const auto& r) {
        if (l->zOrder_ != r->zOrder_) return l->zOrder_ < r->zOrder_;
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenSorted_ = true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    zOrder_ = z;
    // A fresh arrival number is taken even when z stays the same, so setting the current z again
    // moves the node to the end of its equals.
    orderOfArrival_ = ++g_arrivalCounter;
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::enterTree() {
    if (running_) return;
    // Set before onEnter so that children added in there enter at once through addChildNode; the
    // loop below then meets them running and does nothing.
    running_ = true;
    onEnter();
    std::vector<std::shared_ptr<Node>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && running_) c->enterTree();
}

void Node::exitTree() {
    if (!running_) return;
    // Children leave before their parent, the reverse of entering, and isRunning() still holds
    // inside onExit.
    std::vector<std::shared_ptr<Node>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->exitTree();
    onExit();
    running_ = false;
}

void Node::cleanupSubtree() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    for (auto& c : children_) c->cleanupSubtree();
}

// --- Transform ----------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        const float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
        // An unrotated node gets exactly 1 and 0 with no trigonometry; at 90 degrees (1, 0) maps
        // to (0, -1), pointing down, which is clockwise.
        const float cs = rotation_ == 0.0f ? 1.0f : std::cos(rad);
        const float sn = rotation_ == 0.0f ? 0.0f : std::sin(rad);
        AffineTransform t;
        // Clockwise on screen with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
        t.a = cs * scaleX_;
        t.b = -sn * scaleX_;
        t.c = sn * scaleY_;
        t.d = cs * scaleY_;
        const float ax = anchor_.x * contentSize_.width;
        const float ay = anchor_.y * contentSize_.height;
        // Chosen so that the anchor lands on position_: size 100x50, anchor (0.5, 0.5), scale 2
        // and position (200, 100) give tx = 200 - 100 = 100 and ty = 100 - 50 = 50.
        t.tx = position_.x - (t.a * ax + t.c * ay);
        t.ty = position_.y - (t.b * ax + t.d * ay);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 p[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    // Rotation can make any corner the extreme one, so all four are compared; 100x50 turned by 90
    // degrees gives a box 50 wide and 100 high.
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- Actions ------------------------------------------------------------------

Action* Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    // An action can drive one node at a time; one still running elsewhere runs here as a copy.
    if (action->getTarget() != nullptr) action = action->clone();
    Action* raw = action.get();
    // Started before it is listed, and stamped with the current serial: an action run from a
    // callback is not advanced in the same director step.
    action->startWithTarget(this);
    impl().actions.push_back({std::move(action), stampNow(), false});
    return raw;
}

void Node::stopAction(Action* action) {
    if (!impl_ || !action) return;
    for (auto& e : impl_->actions) {
        if (!e.dead && e.action.get() == action) {
            // Marked before stop() so that a nested request no longer finds this entry; keep holds
            // the action even if the list changes, and the loop ends without touching e again.
            e.dead = true;
            ActionPtr keep = e.action;
            keep->stop();
            break;
        }
    }
    impl_->compact();
}

void Node::stopActionByTag(int tag) {
    if (!impl_) return;
    for (auto& e : impl_->actions) {
        if (!e.dead && e.action->getTag() == tag) {
            e.dead = true;
            ActionPtr keep = e.action;
            keep->stop();
            break;
        }
    }
    impl_->compact();
}

void Node::stopAllActions() {
    if (!impl_) return;
    // stop() may run user code only in exotic actions; iterate by index.
    for (size_t i = 0; i < impl_->actions.size(); ++i) {
        if (impl_->actions[i].dead) continue;
        impl_->actions[i].dead = true;
        ActionPtr keep = impl_->actions[i].action;
        keep->stop();
    }
    impl_->compact();
}

size_t Node::getNumberOfRunningActions() const {
    if (!impl_) return 0;
    return static_cast<size_t>(std::count_if(impl_->actions.begin(), impl_->actions.end(),
                                             [](const ActionEntry& e) { return !e.dead; }));
}

// --- Scheduler ----------------------------------------------------------------

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    schedule(std::move(fn), 0.0f, 0, delay, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Impl& im = impl();
    for (auto& t : im.timers) {
        if (!t->dead && t->key == key) t->dead = true;  // the last scheduling wins
    }
    im.compact();
    auto t = std::make_shared<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    // Without a positive delay the first call waits one interval: interval 0.5 and delay 0 fire
    // first at 0.5 s, and with both at 0 on the next step.
    t->firstDelay = delay > 0.0f ? delay : t->interval;
    t->repeat = repeat;
    t->stamp = stampNow();
    im.timers.push_back(std::move(t));
}

void Node::unschedule(const std::string& key) {
    if (!impl_) return;
    for (auto& t : impl_->timers)
        if (t->key == key) t->dead = true;
    impl_->compact();
}

void Node::unscheduleAllCallbacks() {
    if (!impl_) return;
    for (auto& t : impl_->timers) t->dead = true;
    impl_->compact();
}

bool Node::isScheduled(const std::string& key) const {
    if (!impl_) return false;
    for (auto& t : impl_->timers)
        if (!t->dead && t->key == key) return true;
    return false;
}

void Node::scheduleUpdate() {
    Impl& im = impl();
    // A repeated call keeps the first stamp; renewing it during a step could make the node miss
    // that step's update.
    if (im.updateScheduled) return;
    im.updateScheduled = true;
    im.updateStamp = stampNow();
}

void Node::unscheduleUpdate() {
    if (impl_) impl_->updateScheduled = false;
}

void Node::update(float) {}

void Node::stepSchedulesAndActions(float dt) {
    if (!impl_) return;
    // A callback may remove this node from its parent; it stays alive until we return.
    std::shared_ptr<Node> guard = weak_from_this().lock();
    Impl& im = *impl_;
    const uint64_t limit = advanceLimit();
    // While this is above 0 compact() erases nothing, so the indexes below stay valid; callbacks
    // can only append or mark entries dead.
    ++im.iterating;

    for (size_t i = 0; i < im.actions.size(); ++i) {
        if (im.actions[i].dead || im.actions[i].stamp >= limit) continue;
        // Reading by index and holding a copy of the pointer matters: a callback may append and
        // reallocate the list.
        ActionPtr a = im.actions[i].action;
        a->step(dt);
        if (!im.actions[i].dead && a->isDone()) {
            im.actions[i].dead = true;
            a->stop();
        }
    }

    // Runs after the actions, so update() sees what they changed in this step, and before the
    // timers.
    if (im.updateScheduled && im.updateStamp < limit) update(dt);

    for (size_t i = 0; i < im.timers.size(); ++i) {
        if (im.timers[i]->dead || im.timers[i]->stamp >= limit) continue;
        std::shared_ptr<Timer> t = im.timers[i];
        t->elapsed += dt;
        const double wait = t->fired == 0 ? t->firstDelay : t->interval;
        // The tolerance lets a call come due when summed steps fall a rounding error short of the
        // wait.
        if (t->elapsed + detail::kTimeEpsilon < wait) continue;
        const double since = t->elapsed;
        // Keep the remainder so a repeating timer does not drift; at most one
        // call per step, so a backlog never builds up.
        // A timer of every step (interval 0) starts counting afresh after each call.
        t->elapsed = t->interval > 0.0 ? std::max(0.0, t->elapsed - wait) : 0.0;
        // Drops whole intervals that were missed: interval 0.5 and one step of 1.75 make one call,
        // leave 1.25 and keep 0.25.
        if (t->interval > 0.0 && t->elapsed > t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
        ++t->fired;
        // Marked before the call, so fn may schedule the same key again and isScheduled() no
        // longer counts this timer. With repeat 0 the first call makes fired 1 and ends it.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) t->dead = true;
        t->fn(static_cast<float>(since));
    }

    --im.iterating;
    im.compact();
}

// --- Input --------------------------------------------------------------------

TouchListener* Node::addTouchListener(std::shared_ptr<TouchListener> l) {
    if (!l) return nullptr;
    TouchListener* raw = l.get();
    impl().touchListeners.push_back(std::move(l));
    return raw;
}

MultiTouchListener* Node::addMultiTouchListener(std::shared_ptr<MultiTouchListener> l) {
    if (!l) return nullptr;
    MultiTouchListener* raw = l.get();
    impl().multiTouchListeners.push_back(std::move(l));
    return raw;
}

KeyListener* Node::addKeyListener(std::shared_ptr<KeyListener> l) {
    if (!l) return nullptr;
    KeyListener* raw = l.get();
    impl().keyListeners.push_back(std::move(l));
    return raw;
}

void Node::removeAllListeners() {
    if (!impl_) return;
    // The node's references end here; a plain pointer from an add method stays valid only if
    // someone else still owns the listener.
    impl_->touchListeners.clear();
    impl_->multiTouchListeners.clear();
    impl_->keyListeners.clear();
}

// --- Life cycle and drawing ---------------------------------------------------

void Node::onEnter() {}
void Node::onExit() {}
void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    sortChildrenIfNeeded();
    size_t i = 0;
    // The sorted list is split by one shared index: z -1, 0, 2 draws -1, then the node itself,
    // then 0 and 2.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

std::string Node::describe() const {
    char buf[256];
    // snprintf cuts the line at 255 characters; the name is appended afterwards and is not subject
    // to that limit.
    std::snprintf(buf, sizeof buf,
                  "%s tag=%d z=%d pos=(%g,%g) size=(%g,%g) anchor=(%g,%g) scale=(%g,%g) rot=%g op=%d%s",
                  typeName(), tag_, zOrder_, position_.x, position_.y, contentSize_.width,
                  contentSize_.height, anchor_.x, anchor_.y, scaleX_, scaleY_, rotation_, opacity_,
                  visible_ ? "" : " hidden");
    std::string s = buf;
    if (!name_.empty()) s += " name=" + name_;
    return s;
}

}  // namespace engine
