/*
 * Matches setting names exactly, case included, and recognises CPU-bound OpenGL by looking for
 * known substrings in the renderer string.
 */
#include "platform/common/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<RendererChoice> rendererChoiceNamed(const std::string& name) {
    if (name == "auto") return RendererChoice::Automatic;
    if (name == "gl") return RendererChoice::OpenGL;
    if (name == "software") return RendererChoice::Software;
    return std::nullopt;
}

const char* rendererChoiceNames() {
    // Must list the same names that rendererChoiceNamed compares against.
    return "auto, gl or software";
}

bool isCpuRasterizer(const std::string& glRenderer) {
    std::string s = glRenderer;
    // The search strings below are lowercase, so the copy must be too. Taking unsigned char keeps
    // bytes above 0x7f from reaching tolower as negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), Google's
    // SwiftShader, and the fallbacks of Windows and macOS.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                            "microsoft basic render", "gdi generic", "apple software renderer"})
        if (s.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace platform
