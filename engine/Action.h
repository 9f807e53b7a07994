#pragma once
// Timed actions: what a node does over time. Build them with the factory
// functions below and start them with Node::runAction.
//
// Timing rules: an interval action of duration d, started at time t0, ends on
// the first step at which elapsed time reaches d (it is then set to its exact
// end state). A sequence of a then b ends exactly at d(a) + d(b): time left
// over when a ends is handed on to b in the same step. Instant actions inside
// a sequence run at their point in time. An action stops with its node when
// the node leaves the tree.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

class Action : public std::enable_shared_from_this<Action> {
  public:
    virtual ~Action() = default;
    // Binds the action to its node and records the start state (e.g. the start position of a moveTo).
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the part of dt that was not used (time
    // after the action's end), so that a sequence can hand it on.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    // A fresh, unstarted copy (repeat uses it).
    virtual std::shared_ptr<Action> clone() const = 0;
    // Duration in seconds (0 for instant actions, infinity for repeatForever).
    virtual float getDuration() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::shared_ptr<Action>;

// Moves, scales, rotates.
ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr scaleBy(float duration, float factor);
ActionPtr scaleBy(float duration, float factorX, float factorY);
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
// Parabolic jumps: `jumps` arcs of the given height while moving to/by.
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
// Opacity 0..255.
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr delayTime(float duration);

// Composition. A sequence runs its actions one after the other; a spawn runs
// them together and lasts as long as the longest.
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, unsigned times);
ActionPtr repeatForever(ActionPtr action);

// Eases: reshape the time of an interval action. period defaults to 0.3 as is usual.
ActionPtr easeElasticIn(ActionPtr action, float period = 0.3f);
ActionPtr easeElasticOut(ActionPtr action, float period = 0.3f);
ActionPtr easeElasticInOut(ActionPtr action, float period = 0.3f);
ActionPtr easeBackIn(ActionPtr action);
ActionPtr easeBackOut(ActionPtr action);
ActionPtr easeBackInOut(ActionPtr action);
ActionPtr easeSineIn(ActionPtr action);
ActionPtr easeSineOut(ActionPtr action);
ActionPtr easeSineInOut(ActionPtr action);
ActionPtr easeQuadIn(ActionPtr action);
ActionPtr easeQuadOut(ActionPtr action);
ActionPtr easeQuadInOut(ActionPtr action);
ActionPtr easeBounceOut(ActionPtr action);
// Rate-based ease: t^rate (in), 1-(1-t)^rate (out).
ActionPtr easeIn(ActionPtr action, float rate);
ActionPtr easeOut(ActionPtr action, float rate);
// The ease curves themselves, t in 0..1, for tests and custom actions.
namespace ease {
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float backIn(float t);
float backOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
}  // namespace ease

// Frame animation on a Sprite: shows each picture (plain file name) for
// delayPerFrame seconds, `loops` times; restores the original picture at the
// end when restoreOriginal is set.
ActionPtr animate(std::vector<std::string> frames, float delayPerFrame, unsigned loops = 1,
                  bool restoreOriginal = false);

// Instant actions.
ActionPtr show();
ActionPtr hide();
ActionPtr toggleVisibility();
ActionPtr removeSelf();
ActionPtr place(Vec2 position);
ActionPtr callFunc(std::function<void()> fn);
// Same, handing the target node to the function.
ActionPtr callFuncN(std::function<void(Node*)> fn);

// Progress bar percentage (ProgressBar target) from one value to another.
ActionPtr progressFromTo(float duration, float fromPercent, float toPercent);
ActionPtr progressTo(float duration, float toPercent);

}  // namespace engine
