// Fuzz target: a picture file (a damaged or hostile PNG among the assets, or
// one a later download brings). The decoder must refuse what it cannot take
// without reading or writing out of bounds; what it decodes fills the target.
//
// Each input is decoded three ways, so that mutations get past the checksums
// to the inflate, the row filters and the pixel writer: as it stands; with
// every chunk's CRC made right; and as the image data (filter bytes and
// pixels, compressed here) of a small picture whose size, bit depth and
// colour type the first bytes give.

#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/PngDecode.h"

namespace {

void decode(const uint8_t* data, size_t size) {
    std::vector<uint32_t> pixels;
    std::string error;
    (void)platform::decodePng(
        data, size,
        [&](int width, int height, int& pitch) {
            // A row padded by one pixel, as a texture's may be.
            pixels.assign(static_cast<size_t>(width + 1) * static_cast<size_t>(height), 0);
            pitch = (width + 1) * 4;
            return reinterpret_cast<uint8_t*>(pixels.data());
        },
        &error);
}

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* body, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body, body + size);
    put32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

void withCrcsMadeRight(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = be32(&file[at]);
        if (length > file.size() - at - 12) break;
        const uint32_t crc = libdeflate_crc32(0, &file[at + 4], length + 4);
        for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += size_t{length} + 12;
    }
    decode(file.data(), file.size());
}

void asImageData(const uint8_t* data, size_t size) {
    if (size < 5) return;
    static const uint8_t kDepths[] = {8, 8, 8, 1, 16};
    static const uint8_t kColourTypes[] = {0, 2, 3, 4, 6, 1};
    std::vector<uint8_t> header;
    put32(header, data[0] % 33 + 1u);
    put32(header, data[1] % 33 + 1u);
    header.push_back(kDepths[data[2] % 5]);
    header.push_back(kColourTypes[data[3] % 6]);
    header.insert(header.end(), {0, 0, 0});
    const bool palette = header[9] == 3;
    const size_t paletteBytes = palette ? 3 * (data[4] % 8 + 1u) : 0;
    data += 5;
    size -= 5;

    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    std::vector<uint8_t> compressed(libdeflate_zlib_compress_bound(c, size));
    compressed.resize(libdeflate_zlib_compress(c, data, size, compressed.data(), compressed.size()));
    libdeflate_free_compressor(c);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(file, "IHDR", header.data(), header.size());
    if (palette) {
        std::vector<uint8_t> rgb(paletteBytes, 0x80), alpha(paletteBytes / 6, 0x40);
        putChunk(file, "PLTE", rgb.data(), rgb.size());
        putChunk(file, "tRNS", alpha.data(), alpha.size());
    }
    putChunk(file, "IDAT", compressed.data(), compressed.size());
    putChunk(file, "IEND", nullptr, 0);
    decode(file.data(), file.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decode(data, size);
    withCrcsMadeRight(data, size);
    asImageData(data, size);
    return 0;
}
