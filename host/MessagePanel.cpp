/*
 * Shows messages one at a time from a queue: a new message joins the back, and showNext takes the
 * front one when no panel is open and a scene is running. Closing a panel calls showNext again,
 * and a panel that leaves with its scene puts its message back at the front.
 */
#include "host/MessagePanel.h"

#include <deque>
#include <memory>
#include <utility>

#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "host/HostPanel.h"

namespace host {
namespace {

using Message = std::pair<std::string, std::string>;

// Messages not shown yet, oldest first.
std::deque<Message>& waiting() {
    static std::deque<Message> messages;
    return messages;
}

void showNext();

// Holds the panel. A panel that leaves with its screen before the player
// closed it shows again over the next one.
class MessageHolder : public engine::Layer {
  public:
    explicit MessageHolder(Message message) : message_(std::move(message)) {}
    void close() { closed_ = true; }
    void onExit() override {
        Layer::onExit();
        if (closed_) return;
        // Set before queueing, so that a second exit cannot queue the message twice.
        closed_ = true;
        waiting().push_front(message_);
        // Posted, because the scene that is leaving may still count as the running one at this
        // point.
        engine::Director::postTask(showNext);
    }
    const char* typeName() const override { return "MessagePanel"; }

  private:
    Message message_;
    bool closed_ = false;
};

void closeAndShowNext() {
    if (engine::Node* open = openHostPanel(kMessagePanelName)) {
        // The cast holds because openHostPanel sees only the scene's direct children: the inner
        // overlay has the same name but sits below the holder. Marking it closed first keeps
        // onExit from queueing the message again when the node is removed.
        static_cast<MessageHolder*>(open)->close();
        closeHostPanel(*open);
    }
    showNext();
}

void showNext() {
    // Makes extra calls harmless: of several posted ones, the first opens a panel and the rest
    // return here.
    if (waiting().empty() || openHostPanel(kMessagePanelName)) return;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) {  // before the first screen (at launch): over it once it runs
        engine::Director::postTask(showNext);
        return;
    }
    const Message message = waiting().front();
    waiting().pop_front();
    HostPanel panel = makeHostPanel(kMessagePanelName, message.first, message.second, {"OK"},
                                    [](size_t) { closeAndShowNext(); });
    auto keys = std::make_shared<engine::KeyListener>();
    keys->swallowKeys = true;
    keys->onKeyPressed = [](engine::KeyCode key) {
        if (key == engine::KeyCode::Back || key == engine::KeyCode::Enter) closeAndShowNext();
    };
    panel.overlay->addKeyListener(keys);
    auto holder = std::make_shared<MessageHolder>(message);
    holder->setName(kMessagePanelName);
    holder->addChild(std::move(panel.overlay));
    scene->addChild(std::move(holder), 100002);
}

}  // namespace

void showMessagePanel(const std::string& title, const std::string& message) {
    waiting().emplace_back(title, message);
    showNext();
}

bool isMessagePanelOpen() {
    return openHostPanel(kMessagePanelName) != nullptr;
}

}  // namespace host
