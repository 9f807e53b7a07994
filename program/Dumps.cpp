/*
 * Turns the key-value store and a tree of scene nodes into text, one record a line. Both dumps
 * pass free text through the same escaping before adding their own separators, so the only raw
 * tabs and newlines in the output are the ones that mark its structure.
 */
#include "program/Dumps.h"

#include "engine/KeyValueStore.h"
#include "engine/Node.h"

namespace program {
namespace {

std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            // The backslash is doubled to keep the result unambiguous: a tab becomes \t, while a
            // backslash followed by the letter t becomes \\t.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

const char* typeName(engine::KeyValueStore::Type t) {
    switch (t) {
        case engine::KeyValueStore::Type::Bool:
            return "bool";
        case engine::KeyValueStore::Type::Int:
            return "int";
        case engine::KeyValueStore::Type::Float:
            return "float";
        case engine::KeyValueStore::Type::Text:
            return "text";
    }
    // Reached only by a value outside the four cases, whose entry then still has its middle
    // column.
    return "?";
}

void dumpNode(const engine::Node& node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += escaped(node.describe());
    out += '\n';
    // A parent's line comes before its children's; a node at depth 2 starts with four spaces.
    for (const auto& child : node.getChildren()) dumpNode(*child, depth + 1, out);
}

}  // namespace

std::string dumpStore() {
    std::string out;
    for (const auto& e : engine::KeyValueStore::getInstance().allEntries()) {
        out += escaped(e.key);
        out += '\t';
        out += typeName(e.type);
        out += '\t';
        out += escaped(e.value);
        out += '\n';
    }
    return out;
}

std::string dumpScene(const engine::Node* root) {
    std::string out;
    if (root) dumpNode(*root, 0, out);
    return out;
}

}  // namespace program
