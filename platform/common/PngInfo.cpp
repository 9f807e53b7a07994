/*
 * Takes a PNG's width and height from fixed offsets in its first 24 bytes, which works because
 * IHDR must be the first chunk; nothing after those bytes, not even the chunk's checksum, is
 * looked at.
 */
#include "platform/common/PngInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace platform {

std::optional<engine::Size> readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // PNG stores integers big-endian, so bytes 00 00 02 80 give 640 on any host.
    auto be32 = [&](size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace platform
