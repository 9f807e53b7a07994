#pragma once
// Text dumps of the game's state, for bug reports and the scripted tests.

#include <string>

namespace engine {
class Node;
}

namespace program {

// Every key of the key-value store, sorted by key, one a line:
// key<TAB>type<TAB>value with type bool, int, float or text. Backslashes,
// tabs, carriage returns and newlines inside keys and values are written as
// \\ \t \r \n so that every entry stays on its line.
std::string dumpStore();

// The tree under `root`, one node a line in draw order, indented two spaces a
// level: the node's own description (type, tag, z order, position, size,
// anchor, scale, rotation, opacity, visibility, picture or text). An empty
// string for no root.
std::string dumpScene(const engine::Node* root);

}  // namespace program
