// Telling an OpenGL that rasterises on the CPU from one on a graphics device,
// by the renderer strings real drivers report.

#include <gtest/gtest.h>

#include "platform/common/RendererChoice.h"

namespace {

TEST(RendererChoice, CpuRasterisersAreToldByTheirRendererString) {
    const struct {
        const char* glRenderer;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"Google SwiftShader", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        // Compiles its shaders with LLVM, and draws on the GPU.
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Apple M1)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::isCpuRasterizer(c.glRenderer), c.cpu) << c.glRenderer;
}

}  // namespace
