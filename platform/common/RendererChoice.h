#pragma once
// Which renderer the desktop window draws with: the player's choice (the
// command line's --renderer, or window.renderer in the settings file) and the
// test that tells an OpenGL that is only a CPU rasteriser.
//
// "auto" takes OpenGL when it runs on a graphics device and the software
// renderer when OpenGL would rasterise on the CPU (Mesa's llvmpipe, softpipe
// or swrast, and their like): such an OpenGL is slower to start and holds tens
// of MiB of shader compiler for what the software renderer does as fast.

#include <optional>
#include <string>

namespace platform {

enum class RendererChoice { Automatic, OpenGL, Software };

// "auto", "gl" or "software"; nullopt for anything else.
std::optional<RendererChoice> rendererChoiceNamed(const std::string& name);
// The names rendererChoiceNamed accepts, for messages: "auto, gl or software".
const char* rendererChoiceNames();

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that
// runs on the CPU.
bool isCpuRasterizer(const std::string& glRenderer);

}  // namespace platform
