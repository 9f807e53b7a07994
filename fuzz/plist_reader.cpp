// Fuzz target: the property-list reader, and every conversion of what it
// reads (a level file is hostile input: content authors and mods write it).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Plist.h"

namespace {

void walk(const engine::PlistValue& v, int depth) {
    (void)v.asString();
    (void)v.asInt();
    (void)v.asDouble();
    (void)v.asBool();
    if (depth > 300) return;
    for (const auto& [key, child] : v.asDict()) {
        (void)v[key];
        walk(child, depth + 1);
    }
    for (const auto& child : v.asArray()) walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::PlistResult r =
        engine::parsePlistText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (r.root) walk(*r.root, 0);
    return 0;
}
