// Fuzz target: the replay-script parser (scripts come with bug reports), and
// the drag paths of what it accepts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "program/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    program::ScriptError error;
    const auto commands = program::parseScript(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!commands) return 0;
    for (const program::ScriptCommand& c : *commands) {
        if (c.kind == program::ScriptCommand::Kind::Drag) (void)program::dragPath(c.points);
    }
    return 0;
}
