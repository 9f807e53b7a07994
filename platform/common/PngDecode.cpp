#include "platform/common/PngDecode.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace platform {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxPixelBytes = uint64_t{256} << 20;
constexpr uint32_t kMaxChunkLength = 0x7fffffff;
// Deflate cannot shrink data by more than about 1032:1, so image data this
// much shorter than the picture needs is refused before anything is allocated.
constexpr uint64_t kMaxDeflateRatio = 1040;

enum ColourType : uint8_t { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

PngDecodeResult fail(std::string* error, PngDecodeResult result, const std::string& why) {
    if (error) *error = why;
    return result;
}

// A chunk type as text for messages ("IDAT"), or its bytes in hex when it is not letters.
std::string chunkName(const uint8_t* type) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const bool letter = (type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z');
        if (!letter) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08x", be32(type));
            return hex;
        }
        name += static_cast<char>(type[i]);
    }
    return name;
}

bool isType(const uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

struct Header {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colourType = 0, interlace = 0;
};

// Checks IHDR's fields: Decoded when this decoder can take the picture.
PngDecodeResult checkHeader(const uint8_t* p, Header& h, std::string* error) {
    h.width = be32(p);
    h.height = be32(p + 4);
    h.depth = p[8];
    h.colourType = p[9];
    h.interlace = p[12];
    const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height);
    if (h.width == 0 || h.height == 0 || h.width > 0x7fffffff || h.height > 0x7fffffff)
        return fail(error, PngDecodeResult::Malformed, "PNG: invalid size " + size);
    bool depthValid = false;
    switch (h.colourType) {
        case Gray:
            depthValid = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
            break;
        case Palette:
            depthValid = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
            break;
        case Rgb:
        case GrayAlpha:
        case Rgba:
            depthValid = h.depth == 8 || h.depth == 16;
            break;
        default:
            return fail(error, PngDecodeResult::Malformed,
                        "PNG: invalid colour type " + std::to_string(h.colourType));
    }
    if (!depthValid)
        return fail(error, PngDecodeResult::Malformed,
                    "PNG: invalid bit depth " + std::to_string(h.depth) + " for colour type " +
                        std::to_string(h.colourType));
    if (p[10] != 0 || p[11] != 0 || h.interlace > 1)
        return fail(error, PngDecodeResult::Malformed,
                    "PNG: unknown compression, filter or interlace method");
    if (h.width > kMaxSide || h.height > kMaxSide || uint64_t{h.width} * h.height * 4 > kMaxPixelBytes)
        return fail(error, PngDecodeResult::Malformed, "PNG: " + size + " is too large to decode");
    if (h.depth != 8)
        return fail(error, PngDecodeResult::Unsupported, "PNG: bit depth " + std::to_string(h.depth));
    if (h.interlace != 0) return fail(error, PngDecodeResult::Unsupported, "PNG: interlaced");
    return PngDecodeResult::Decoded;
}

int channelsOf(uint8_t colourType) {
    switch (colourType) {
        case Gray:
        case Palette:
            return 1;
        case GrayAlpha:
            return 2;
        case Rgb:
            return 3;
        default:
            return 4;
    }
}

// --- Unfiltering, in place: `cur` becomes the row's bytes, `prev` is the row
// above as already unfiltered (zeros above the first row). Bpp bytes a pixel;
// either row may be read up to 3 bytes past its end (the buffers have room).
//
// Up is 16 bytes at a time. Paeth works a pixel at a time with the channels
// side by side in one vector (each pixel needs the one to its left first).
// The vectors are the compiler's own, not a CPU's intrinsics, so that every
// build (the browser's too) runs this one code.

using U8x16 = uint8_t __attribute__((vector_size(16)));
using U8x8 = uint8_t __attribute__((vector_size(8)));
using I16x8 = int16_t __attribute__((vector_size(16)));

// The 4 bytes at p, one a lane (the upper four lanes zero).
I16x8 pixelLanes(const uint8_t* p) {
    U8x8 bytes{};
    std::memcpy(&bytes, p, 4);
    return __builtin_convertvector(bytes, I16x8);
}

I16x8 absLanes(I16x8 v) {
    const I16x8 negated = -v;
    return v > negated ? v : negated;
}

// One pixel of a Paeth row, all channels at once: x its filtered bytes; a, b,
// c the unfiltered pixels to its left, above, and above left.
I16x8 paethPixel(I16x8 x, I16x8 a, I16x8 b, I16x8 c) {
    const I16x8 bc = b - c, ac = a - c, abcc = ac + bc;
    const I16x8 pa = absLanes(bc), pb = absLanes(ac), pc = absLanes(abcc);
    const I16x8 bOrC = pb <= pc ? b : c;
    const I16x8 pbc = pb < pc ? pb : pc;
    return (x + (pa <= pbc ? a : bOrC)) & 0xff;  // a when pa <= pb and pa <= pc
}

// A pixel's channel lanes (R, G, B, and A when Bpp is 4) as its ARGB8888 value.
template <int Bpp>
void putArgb(uint32_t* out, I16x8 lanes) {
    const I16x8 opaque = {255, 255, 255, 255, 255, 255, 255, 255};
    constexpr int alpha = Bpp == 4 ? 3 : 8;  // lane 8: the first of `opaque`
    I16x8 ordered;
    if constexpr (std::endian::native == std::endian::little)
        ordered = __builtin_shufflevector(lanes, opaque, 2, 1, 0, alpha, 4, 5, 6, 7);  // bytes B G R A
    else
        ordered = __builtin_shufflevector(lanes, opaque, alpha, 0, 1, 2, 4, 5, 6, 7);
    const U8x8 bytes = __builtin_convertvector(ordered, U8x8);
    std::memcpy(out, &bytes, 4);
}

// A Paeth row of RGB or RGBA, unfiltered in place and written out as ARGB.
template <int Bpp>
void paethRow(uint8_t* __restrict cur, const uint8_t* __restrict prev, uint32_t width,
              uint32_t* __restrict out) {
    I16x8 a{}, c{};  // left of the first pixel, and above that: zeros
    for (uint32_t x = 0; x < width; ++x) {
        const size_t i = size_t{x} * Bpp;
        const I16x8 b = pixelLanes(prev + i);
        a = paethPixel(pixelLanes(cur + i), a, b, c);
        const U8x8 bytes = __builtin_convertvector(a, U8x8);
        std::memcpy(cur + i, &bytes, Bpp);
        putArgb<Bpp>(out + x, a);
        c = b;
    }
}

// Two Paeth rows, the second under the first, side by side: each pixel waits
// for the one to its left, so two rows at once keep the processor twice as busy.
template <int Bpp>
void paethRowPair(uint8_t* __restrict cur0, uint8_t* __restrict cur1, const uint8_t* __restrict prev,
                  uint32_t width, uint32_t* __restrict out0, uint32_t* __restrict out1) {
    I16x8 a0{}, c0{}, a1{}, c1{};
    for (uint32_t x = 0; x < width; ++x) {
        const size_t i = size_t{x} * Bpp;
        const I16x8 b0 = pixelLanes(prev + i);
        const I16x8 x1 = pixelLanes(cur1 + i);
        a0 = paethPixel(pixelLanes(cur0 + i), a0, b0, c0);
        a1 = paethPixel(x1, a1, a0, c1);  // the first row's new pixel is the one above
        const U8x8 bytes0 = __builtin_convertvector(a0, U8x8), bytes1 = __builtin_convertvector(a1, U8x8);
        std::memcpy(cur0 + i, &bytes0, Bpp);
        std::memcpy(cur1 + i, &bytes1, Bpp);
        putArgb<Bpp>(out0 + x, a0);
        putArgb<Bpp>(out1 + x, a1);
        c0 = b0;
        c1 = a0;
    }
}

uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

template <int Bpp>
void unfilterRow(uint8_t filter, uint8_t* __restrict cur, const uint8_t* __restrict prev, size_t n) {
    switch (filter) {
        case 0:
            return;
        case 1: {  // Sub
            uint8_t left[Bpp];
            for (int k = 0; k < Bpp; ++k) left[k] = cur[k];
            for (size_t i = Bpp; i < n; i += Bpp)
                for (int k = 0; k < Bpp; ++k)
                    left[k] = cur[i + k] = static_cast<uint8_t>(cur[i + k] + left[k]);
            return;
        }
        case 2: {  // Up
            size_t i = 0;
            for (; i + 16 <= n; i += 16) {
                U8x16 x, b;
                std::memcpy(&x, cur + i, 16);
                std::memcpy(&b, prev + i, 16);
                x += b;
                std::memcpy(cur + i, &x, 16);
            }
            for (; i < n; ++i) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
            return;
        }
        case 3: {  // Average
            uint8_t left[Bpp];
            for (int k = 0; k < Bpp; ++k) left[k] = cur[k] = static_cast<uint8_t>(cur[k] + (prev[k] >> 1));
            for (size_t i = Bpp; i < n; i += Bpp)
                for (int k = 0; k < Bpp; ++k)
                    left[k] = cur[i + k] = static_cast<uint8_t>(cur[i + k] + ((left[k] + prev[i + k]) >> 1));
            return;
        }
        default: {  // Paeth (the caller has refused anything above 4)
            uint8_t left[Bpp];
            for (int k = 0; k < Bpp; ++k) left[k] = cur[k] = static_cast<uint8_t>(cur[k] + prev[k]);
            for (size_t i = Bpp; i < n; i += Bpp)
                for (int k = 0; k < Bpp; ++k)
                    left[k] = cur[i + k] =
                        static_cast<uint8_t>(cur[i + k] + paeth(left[k], prev[i + k], prev[i + k - Bpp]));
            return;
        }
    }
}

// --- One unfiltered row to ARGB8888.

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void rgbaRow(const uint8_t* __restrict src, uint32_t* __restrict out, uint32_t width) {
    if constexpr (std::endian::native == std::endian::little) {
        for (uint32_t x = 0; x < width; ++x) {  // bytes R G B A: swap R and B
            const uint32_t v = load32(src + 4 * x);
            out[x] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
        }
    } else {
        for (uint32_t x = 0; x < width; ++x, src += 4)
            out[x] = (uint32_t{src[3]} << 24) | (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
    }
}

#if defined(__x86_64__) || defined(__i386__)
// RGB rows 4 pixels (12 bytes) at a time with SSSE3's byte shuffle, where the
// processor has it (every x86-64 one since 2006; SSE2 alone shuffles bytes
// slower than the plain loop). Returns the pixels done; rgbRow does the rest.
__attribute__((target("ssse3"))) uint32_t rgbGroupsSsse3(const uint8_t* __restrict src,
                                                         uint32_t* __restrict out, uint32_t width) {
    const U8x16 opaque = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {  // reads 16 bytes: at most 4 past the row's end
        U8x16 rgb;
        std::memcpy(&rgb, src + 3 * x, 16);
        const U8x16 bgra =
            __builtin_shufflevector(rgb, opaque, 2, 1, 0, 16, 5, 4, 3, 16, 8, 7, 6, 16, 11, 10, 9, 16);
        std::memcpy(out + x, &bgra, 16);
    }
    return x;
}

uint32_t rgbGroups(const uint8_t* src, uint32_t* out, uint32_t width) {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return ssse3 ? rgbGroupsSsse3(src, out, width) : 0;
}
#else
uint32_t rgbGroups(const uint8_t*, uint32_t*, uint32_t) {
    return 0;
}
#endif

// Reads one byte past the row's end (the inflated buffer has room for it).
void rgbRow(const uint8_t* __restrict src, uint32_t* __restrict out, uint32_t width) {
    uint32_t x = std::endian::native == std::endian::little ? rgbGroups(src, out, width) : 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x < width; ++x) {
            const uint32_t v = load32(src + 3 * x);
            out[x] = 0xff000000u | ((v & 0xffu) << 16) | (v & 0xff00u) | ((v >> 16) & 0xffu);
        }
    } else {
        for (; x < width; ++x)
            out[x] =
                0xff000000u | (uint32_t{src[3 * x]} << 16) | (uint32_t{src[3 * x + 1]} << 8) | src[3 * x + 2];
    }
}

void grayRow(const uint8_t* __restrict src, uint32_t* __restrict out, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x) out[x] = 0xff000000u | (uint32_t{src[x]} * 0x010101u);
}

void grayAlphaRow(const uint8_t* __restrict src, uint32_t* __restrict out, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x)
        out[x] = (uint32_t{src[2 * x + 1]} << 24) | (uint32_t{src[2 * x]} * 0x010101u);
}

void paletteRow(const uint8_t* __restrict src, uint32_t* __restrict out, uint32_t width,
                const uint32_t* lut) {
    for (uint32_t x = 0; x < width; ++x) out[x] = lut[src[x]];
}

// The concatenated image data, inflated into `out` of exactly `outSize` bytes.
PngDecodeResult inflateImageData(std::span<const uint8_t> in, uint8_t* out, size_t outSize,
                                 std::string* error) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) return fail(error, PngDecodeResult::Unsupported, "PNG: out of memory for the inflater");
    size_t produced = 0;
    const libdeflate_result r = libdeflate_zlib_decompress(d, in.data(), in.size(), out, outSize, &produced);
    libdeflate_free_decompressor(d);
    switch (r) {
        case LIBDEFLATE_SUCCESS:
            if (produced == outSize) return PngDecodeResult::Decoded;
            return fail(error, PngDecodeResult::Malformed,
                        "PNG: image data is " + std::to_string(produced) + " bytes, the size needs " +
                            std::to_string(outSize));
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            return fail(
                error, PngDecodeResult::Malformed,
                "PNG: image data is longer than the " + std::to_string(outSize) + " bytes the size needs");
        default:
            return fail(error, PngDecodeResult::Malformed, "PNG: bad zlib stream in the image data");
    }
}

}  // namespace

PngDecodeResult decodePng(const uint8_t* data, size_t size, const PixelTarget& target, std::string* error) {
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return fail(error, PngDecodeResult::Malformed, "not a PNG file (no PNG signature)");

    Header h;
    bool haveHeader = false, havePalette = false, haveEnd = false, sawIdat = false, idatDone = false;
    std::array<uint32_t, 256> lut;
    lut.fill(0xff000000u);
    uint32_t paletteSize = 0;
    // Whether SDL_image would have libpng expand the palette to RGBA: when its
    // alphas are more than one fully transparent entry among opaque ones.
    bool paletteExpanded = false;
    std::vector<std::span<const uint8_t>> idat;
    size_t idatBytes = 0;

    size_t at = 8;
    while (!haveEnd) {
        if (size - at < 12) {
            if (at == size) return fail(error, PngDecodeResult::Malformed, "PNG: truncated (no IEND chunk)");
            return fail(error, PngDecodeResult::Malformed, "PNG: truncated in a chunk header");
        }
        const uint32_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        const std::string name = chunkName(type);
        if (length > kMaxChunkLength)
            return fail(error, PngDecodeResult::Malformed, "PNG: invalid length of chunk " + name);
        if (size - at - 12 < length)
            return fail(error, PngDecodeResult::Malformed, "PNG: truncated in chunk " + name);
        const uint8_t* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != be32(body + length))
            return fail(error, PngDecodeResult::Malformed, "PNG: bad CRC in chunk " + name);
        at += size_t{length} + 12;

        if (!haveHeader) {
            if (!isType(type, "IHDR") || length != 13)
                return fail(error, PngDecodeResult::Malformed, "PNG: the first chunk is not a valid IHDR");
            haveHeader = true;
            if (const PngDecodeResult r = checkHeader(body, h, error); r != PngDecodeResult::Decoded)
                return r;
            continue;
        }
        if (sawIdat && !isType(type, "IDAT")) idatDone = true;
        if (isType(type, "IDAT")) {
            if (idatDone)
                return fail(error, PngDecodeResult::Malformed, "PNG: IDAT chunks are not consecutive");
            if (h.colourType == Palette && !havePalette)
                return fail(error, PngDecodeResult::Malformed, "PNG: palette picture without a PLTE chunk");
            sawIdat = true;
            if (length > 0) idat.emplace_back(body, length);
            idatBytes += length;
        } else if (isType(type, "IEND")) {
            haveEnd = true;
        } else if (isType(type, "IHDR")) {
            return fail(error, PngDecodeResult::Malformed, "PNG: a second IHDR chunk");
        } else if (isType(type, "PLTE")) {
            if (havePalette) return fail(error, PngDecodeResult::Malformed, "PNG: a second PLTE chunk");
            if (sawIdat) return fail(error, PngDecodeResult::Malformed, "PNG: PLTE after the image data");
            if (h.colourType == Gray || h.colourType == GrayAlpha) continue;  // ignored, as libpng does
            if (length == 0 || length % 3 != 0 || length > 3 * 256)
                return fail(error, PngDecodeResult::Malformed, "PNG: invalid PLTE chunk");
            havePalette = true;
            paletteSize = length / 3;
            for (uint32_t i = 0; i < paletteSize; ++i)
                lut[i] = 0xff000000u | (uint32_t{body[3 * i]} << 16) | (uint32_t{body[3 * i + 1]} << 8) |
                         body[3 * i + 2];
        } else if (isType(type, "tRNS")) {
            if (h.colourType == Gray || h.colourType == Rgb)
                return fail(error, PngDecodeResult::Unsupported, "PNG: a transparent colour (tRNS)");
            // A palette's alphas; libpng ignores one out of place or longer than the palette.
            if (h.colourType == Palette && havePalette && !sawIdat && length <= paletteSize) {
                int transparent = 0;
                for (uint32_t i = 0; i < length; ++i) {
                    lut[i] = (lut[i] & 0x00ffffffu) | (uint32_t{body[i]} << 24);
                    transparent += body[i] == 0;
                    if ((body[i] != 0 && body[i] != 255) || transparent > 1) paletteExpanded = true;
                }
            }
        } else if ((type[0] & 0x20) == 0) {
            return fail(error, PngDecodeResult::Unsupported, "PNG: unknown critical chunk " + name);
        }
        // Any other ancillary chunk: ignored.
    }
    if (!sawIdat) return fail(error, PngDecodeResult::Malformed, "PNG: no image data (IDAT)");
    // Indices past the palette (an error libpng lets pass) give what SDL_image
    // gives: opaque black where libpng expands them, else nothing.
    if (!paletteExpanded) std::fill(lut.begin() + paletteSize, lut.end(), 0u);

    const uint32_t channels = static_cast<uint32_t>(channelsOf(h.colourType));
    const size_t rowBytes = size_t{h.width} * channels;  // without the filter byte
    const size_t stride = rowBytes + 1;
    const size_t rawSize = stride * h.height;  // at most about 256 MiB + 16 KiB, by the header's checks
    const std::string dims = std::to_string(h.width) + "x" + std::to_string(h.height);
    if (rawSize > idatBytes * kMaxDeflateRatio + 1024)
        return fail(error, PngDecodeResult::Malformed,
                    "PNG: " + std::to_string(idatBytes) + " bytes of image data are too few for " + dims);

    // The image data in one piece: a chunk of its own when there is only one.
    std::vector<uint8_t> joined;
    std::span<const uint8_t> compressed;
    if (idat.size() == 1) {
        compressed = idat.front();
    } else if (idat.size() > 1) {
        joined.reserve(idatBytes);
        for (const auto& part : idat) joined.insert(joined.end(), part.begin(), part.end());
        compressed = joined;
    }
    // Room for one byte past the last row (the RGB row reader loads 4 bytes at a time).
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[rawSize + 4]);
    if (!raw) return fail(error, PngDecodeResult::Unsupported, "PNG: out of memory for " + dims);
    if (const PngDecodeResult r = inflateImageData(compressed, raw.get(), rawSize, error);
        r != PngDecodeResult::Decoded)
        return r;
    raw[rawSize] = raw[rawSize + 1] = raw[rawSize + 2] = raw[rawSize + 3] = 0;
    for (uint32_t y = 0; y < h.height; ++y)
        if (raw[y * stride] > 4)
            return fail(error, PngDecodeResult::Malformed,
                        "PNG: invalid filter type " + std::to_string(raw[y * stride]) + " in row " +
                            std::to_string(y));

    int pitch = 0;
    uint8_t* pixels = target ? target(static_cast<int>(h.width), static_cast<int>(h.height), pitch) : nullptr;
    if (!pixels)
        return fail(error, PngDecodeResult::Unsupported, "PNG: no pixels to decode " + dims + " into");
    if (pitch < 0 || static_cast<size_t>(pitch) < size_t{h.width} * 4 || pitch % 4 != 0 ||
        reinterpret_cast<uintptr_t>(pixels) % 4 != 0)
        return fail(error, PngDecodeResult::Unsupported,
                    "PNG: unusable pixel pitch " + std::to_string(pitch));

    const std::vector<uint8_t> zeros(rowBytes + 4, 0);
    const uint8_t* prev = zeros.data();
    auto rowAt = [&](uint32_t y) { return raw.get() + y * stride + 1; };
    auto outAt = [&](uint32_t y) {
        return reinterpret_cast<uint32_t*>(pixels + size_t{y} * static_cast<size_t>(pitch));
    };
    for (uint32_t y = 0; y < h.height; ++y) {
        uint8_t* cur = rowAt(y);
        const uint8_t filter = cur[-1];
        uint32_t* out = outAt(y);
        if (filter == 4 && (h.colourType == Rgb || h.colourType == Rgba)) {
            const bool pair = y + 1 < h.height && rowAt(y + 1)[-1] == 4;
            if (pair && h.colourType == Rgb)
                paethRowPair<3>(cur, rowAt(y + 1), prev, h.width, out, outAt(y + 1));
            if (pair && h.colourType == Rgba)
                paethRowPair<4>(cur, rowAt(y + 1), prev, h.width, out, outAt(y + 1));
            if (!pair && h.colourType == Rgb) paethRow<3>(cur, prev, h.width, out);
            if (!pair && h.colourType == Rgba) paethRow<4>(cur, prev, h.width, out);
            if (pair) cur = rowAt(++y);
            prev = cur;
            continue;
        }
        switch (h.colourType) {
            case Rgba:
                unfilterRow<4>(filter, cur, prev, rowBytes);
                rgbaRow(cur, out, h.width);
                break;
            case Rgb:
                unfilterRow<3>(filter, cur, prev, rowBytes);
                rgbRow(cur, out, h.width);
                break;
            case GrayAlpha:
                unfilterRow<2>(filter, cur, prev, rowBytes);
                grayAlphaRow(cur, out, h.width);
                break;
            case Gray:
                unfilterRow<1>(filter, cur, prev, rowBytes);
                grayRow(cur, out, h.width);
                break;
            default:
                unfilterRow<1>(filter, cur, prev, rowBytes);
                paletteRow(cur, out, h.width, lut.data());
                break;
        }
        prev = cur;
    }
    return PngDecodeResult::Decoded;
}

PngDecodeResult decodePngFile(const std::string& path, const PixelTarget& target, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(error, PngDecodeResult::Malformed, "cannot open " + path);
    std::vector<uint8_t> bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long end = std::ftell(f);
        if (end > 0) bytes.resize(static_cast<size_t>(end));
        std::rewind(f);
    }
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got != bytes.size()) return fail(error, PngDecodeResult::Malformed, "cannot read " + path);
    const PngDecodeResult r = decodePng(bytes.data(), bytes.size(), target, error);
    if (r != PngDecodeResult::Decoded && error) *error = path + ": " + *error;
    return r;
}

}  // namespace platform
