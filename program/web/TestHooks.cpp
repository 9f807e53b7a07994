// Test builds of the browser game only: what the browser test reads through
// the page (platform/web/test-hooks.js). Not in the game a player loads.

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "program/Dumps.h"

namespace {

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Every node shown, in draw order: its description and its parent's, its content box in world
// space (design units, y up) as its corners' bounding box, and whether it or
// a node above it has actions running (it may be on its way somewhere).
void addNode(const engine::Node& node, const std::string& parent, bool parentBusy, std::string& out) {
    if (!node.isVisible()) return;
    const bool busy = parentBusy || node.getNumberOfRunningActions() > 0;
    const engine::Size size = node.getContentSize();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (engine::Vec2 corner : {engine::Vec2{0, 0}, engine::Vec2{size.width, 0},
                                engine::Vec2{size.width, size.height}, engine::Vec2{0, size.height}}) {
        const engine::Vec2 p = node.convertToWorldSpace(corner);
        if (first || p.x < minX) minX = p.x;
        if (first || p.y < minY) minY = p.y;
        if (first || p.x > maxX) maxX = p.x;
        if (first || p.y > maxY) maxY = p.y;
        first = false;
    }
    char box[160];
    std::snprintf(box, sizeof box, "\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f", (minX + maxX) / 2,
                  (minY + maxY) / 2, maxX - minX, maxY - minY);
    if (out.size() > 1) out += ',';
    const std::string self = node.describe();
    out += "{\"d\":" + jsonText(self) + ",\"parent\":" + jsonText(parent) + "," + box +
           ",\"busy\":" + (busy ? "true" : "false") + "}";
    for (const auto& child : node.getChildren()) addNode(*child, self, busy, out);
}

std::string& buffer() {
    static std::string b;
    return b;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* quillimar_test_dump_store() {
    buffer() = program::dumpStore();
    return buffer().c_str();
}

// {"visible":[w,h],"time":game seconds,"inTransition":bool,"nodes":[...]}
// for the running scene.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillimar_test_scene() {
    engine::Director& d = engine::Director::getInstance();
    std::string nodes = "[";
    if (const engine::Scene* scene = d.getRunningScene()) addNode(*scene, "", false, nodes);
    nodes += "]";
    char head[128];
    std::snprintf(head, sizeof head, "{\"visible\":[%g,%g],\"time\":%.4f,\"inTransition\":%s,\"nodes\":",
                  d.getVisibleSize().width, d.getVisibleSize().height, d.getTotalTime(),
                  d.isInTransition() ? "true" : "false");
    buffer() = head + nodes + "}";
    return buffer().c_str();
}
