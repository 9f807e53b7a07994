#pragma once
// The scene-graph node: a transform, drawing attributes, children, and the
// node's own timed actions and scheduled calls.
//
// Ownership: a parent owns its children (shared_ptr); everybody else keeps
// plain pointers, which stay valid while the node is in its tree. A node that
// is removed while one of its own actions or scheduled calls runs stays alive
// until that call returns.
//
// Time: actions and schedules advance only while the node is part of the
// running scene (Director::step), on the fixed 1/60 s step. Removing a node
// from its parent stops its actions and schedules and those of its subtree.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class TouchListener;
class MultiTouchListener;
class KeyListener;
using ActionPtr = std::shared_ptr<Action>;

inline constexpr int kNoTag = -1;

class Node : public std::enable_shared_from_this<Node> {
  public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- Tree -------------------------------------------------------------
    // Adds a child drawn in z order (equal z keeps insertion order). Returns the
    // child as a plain pointer for the caller to keep. If this node is running,
    // the child enters at once (onEnter).
    template <class T>
    T* addChild(std::shared_ptr<T> child, int zOrder = 0, int tag = kNoTag) {
        T* raw = child.get();
        addChildNode(std::move(child), zOrder, tag);
        return raw;
    }
    void addChildNode(std::shared_ptr<Node> child, int zOrder, int tag);
    // Detaches the child, stopping its actions and schedules. Safe from inside
    // one of the child's own callbacks.
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeAllChildren();
    void removeFromParent();
    Node* getChildByTag(int tag) const;  // first child with the tag, or nullptr
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // Children sorted by draw order (z order, then insertion).
    const std::vector<std::shared_ptr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node belongs to, or nullptr when it is not in one.
    Scene* getScene() const;
    // True between onEnter and onExit (the node is in a scene that the director holds).
    bool isRunning() const { return running_; }

    // --- Transform and drawing attributes ----------------------------------
    void setPosition(Vec2 p) {
        position_ = p;
        transformDirty_ = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // (0,0) bottom left .. (1,1) top right of the content; default (0.5, 0.5)
    // for sprites and labels, (0, 0) for plain nodes, layers and scenes.
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        transformDirty_ = true;
    }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) {
        contentSize_ = s;
        transformDirty_ = true;
    }
    Size getContentSize() const { return contentSize_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        transformDirty_ = true;
    }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float getScale() const { return scaleX_; }  // the x scale; use the pair when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformDirty_ = true;
    }
    float getRotation() const { return rotation_; }
    // 0..255; applies to this node only, children keep their own opacity.
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // Tint multiplied into the node's own drawing (white = unchanged).
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // An invisible node hides its whole subtree (it still runs its actions).
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Changes the draw order among siblings; a new z goes after the siblings of equal z.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // The content rectangle (0,0)-(content size) transformed into the parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // World space is the scene's space: design units of the visible area.
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // --- Actions ----------------------------------------------------------
    // Starts the action on this node at once; it first advances on the next
    // step. Returns the action for stopAction: the given one, or a fresh copy
    // when the given one is still running on a node.
    Action* runAction(ActionPtr action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    size_t getNumberOfRunningActions() const;

    // --- Scheduler ----------------------------------------------------------
    // Calls fn once after `delay` seconds. Scheduling under a key that is still
    // pending on this node replaces it: the last scheduling wins, with its delay.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    // Calls fn every `interval` seconds (0 = every step) after a first `delay`,
    // `repeat` + 1 times in all, or forever with kRepeatForever. Same key rule.
    // With delay 0 the first call comes one interval after the scheduling. At
    // most one call per step; fn gets the seconds since its previous call.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key) {
        schedule(std::move(fn), interval, kRepeatForever, 0.0f, key);
    }
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every step while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- Input ----------------------------------------------------------------
    // Listeners receive events while the node runs and its scene is on top;
    // nodes later in draw order are asked first. The node owns its listeners.
    TouchListener* addTouchListener(std::shared_ptr<TouchListener> l);
    MultiTouchListener* addMultiTouchListener(std::shared_ptr<MultiTouchListener> l);
    KeyListener* addKeyListener(std::shared_ptr<KeyListener> l);
    void removeAllListeners();

    // --- Life cycle and drawing -------------------------------------------------
    virtual void onEnter();  // called when the node becomes part of the running tree
    virtual void onExit();   // called when it leaves it; stops nothing by itself
    // Draws this node's own content (not its children) with the node-to-world
    // transform and the node's own opacity. visit() draws the subtree in draw
    // order: children with negative z first (behind this node's own content),
    // then the node itself, then the other children. An invisible node skips
    // its subtree.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld);
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // One line describing the node for scene dumps ("Sprite tag=3 ...").
    virtual std::string describe() const;
    virtual const char* typeName() const { return "Node"; }

    // Advances this node's actions, then its update(), then its scheduled calls,
    // by dt. Called by the director for every node of the running scene; work
    // added during a director step first advances on the next step.
    void stepSchedulesAndActions(float dt);

  private:
    friend class Director;
    struct Timer;
    struct Impl;
    Impl& impl();
    bool hasWork() const;
    void sortChildrenIfNeeded() const;
    void detachChild(size_t index, bool cleanup);
    void enterTree();
    void exitTree();
    void cleanupSubtree();  // stops actions, schedules and update in the subtree

    Node* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable bool childrenSorted_ = true;
    uint64_t orderOfArrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    std::unique_ptr<Impl> impl_;  // actions, timers and listeners, allocated on first use
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace engine
