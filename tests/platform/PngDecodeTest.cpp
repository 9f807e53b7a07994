// The PNG decoder gives SDL_image's pixels (IMG_Load, then ARGB8888) for every
// picture the game ships and for small pictures of each colour type and row
// filter made here; it refuses damaged or hostile files with a reason, and
// leaves the kinds it does not decode to SDL_image.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/PngDecode.h"

namespace {

using platform::PngDecodeResult;
using Bytes = std::vector<uint8_t>;

// --- A small PNG writer: chunks, zlib data and filtered rows ---------------

void put32(Bytes& out, uint32_t v) {
    // Most significant byte first, as PNG stores its numbers; the cast keeps the low eight bits of
    // each shift, so 0x01020304 gives 1, 2, 3, 4.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends length, type, body and CRC. The length counts the body alone, so an empty IEND still
// takes 12 bytes. `type` must point at four characters or more; the rest are ignored.
void putChunk(Bytes& out, const char* type, const Bytes& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    // The CRC covers type and body but not the length, which is why the two are first joined in
    // one buffer.
    put32(out, libdeflate_crc32(0, typed.data(), typed.size()));
}

// The 13 bytes of an IHDR body. Nothing is checked here, so that tests can ask for sizes, depths
// and colour types a decoder must refuse.
Bytes header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace = 0) {
    Bytes b;
    put32(b, width);
    put32(b, height);
    // The order is fixed by the format: depth, colour type, compression method, filter method,
    // interlace method. The two zeros are the only compression and filter methods PNG defines.
    for (uint8_t v : {depth, colourType, uint8_t{0}, uint8_t{0}, interlace}) b.push_back(v);
    return b;
}

Bytes zlibOf(const Bytes& raw) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    Bytes out(libdeflate_zlib_compress_bound(c, raw.size()));
    // The buffer starts at the worst-case size, so the compressor has room for any input; the
    // result is then cut to the bytes really written.
    out.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// Here a is the byte to the left, b the one above and c the one above left. Ties must go to a,
// then b, then c, or decoders would rebuild other bytes. With a = 0, b = 180, c = 120, p is 60 and
// both a and c are 60 away: a wins.
uint8_t paethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    if (pb <= pc) return static_cast<uint8_t>(b);
    return static_cast<uint8_t>(c);
}

// Scanlines of `rows` (rowBytes each, bpp bytes a pixel), row y filtered with filters[y % size].
Bytes filterRows(const Bytes& rows, size_t rowBytes, int bpp, const std::vector<uint8_t>& filters) {
    Bytes out;
    // Counts whole rows only. rowBytes must not be zero, and `filters` must hold at least one
    // entry for the modulo below.
    const size_t height = rows.size() / rowBytes;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t filter = filters[y % filters.size()];
        // Each row is led by its filter type, so the output has rowBytes + 1 bytes a row.
        out.push_back(filter);
        for (size_t i = 0; i < rowBytes; ++i) {
            const int x = rows[y * rowBytes + i];
            // Neighbours are read from the unfiltered rows, since a decoder predicts from bytes it
            // has already rebuilt. Those left of the first pixel or above the first row count as
            // 0.
            const int a = i >= static_cast<size_t>(bpp) ? rows[y * rowBytes + i - bpp] : 0;
            const int b = y > 0 ? rows[(y - 1) * rowBytes + i] : 0;
            const int c = y > 0 && i >= static_cast<size_t>(bpp) ? rows[(y - 1) * rowBytes + i - bpp] : 0;
            int predicted = 0;
            switch (filter) {
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    // The sum is taken as an int and so does not wrap: 200 and 100 average to 150.
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paethPredictor(a, b, c);
                    break;
                default:
                    break;
            }
            // The difference wraps modulo 256, and the decoder's addition wraps back: x = 10 with
            // 250 predicted is stored as 16, and 250 + 16 = 266 becomes 10 again.
            out.push_back(static_cast<uint8_t>(x - predicted));
        }
    }
    return out;
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A whole file: IHDR, `before` (chunks before the data, written as they
// stand), the zlib data split into IDAT chunks of `split` bytes, IEND.
Bytes pngFile(const Bytes& ihdr, const Bytes& zlibData, const Bytes& before = {}, size_t split = 0) {
    Bytes out = kSignature;
    putChunk(out, "IHDR", ihdr);
    out.insert(out.end(), before.begin(), before.end());
    // Without a split everything goes in one chunk. The minimum of 1 keeps the loop's step above
    // zero when there is no data.
    if (split == 0) split = std::max<size_t>(zlibData.size(), 1);
    // The test for at == 0 writes one empty IDAT when there is no data. The last chunk takes what
    // is left: 12 bytes split by 5 give chunks of 5, 5 and 2.
    for (size_t at = 0; at < zlibData.size() || at == 0; at += split)
        putChunk(out, "IDAT",
                 Bytes(zlibData.begin() + static_cast<long>(std::min(at, zlibData.size())),
                       zlibData.begin() + static_cast<long>(std::min(at + split, zlibData.size()))));
    putChunk(out, "IEND", {});
    return out;
}

// --- Decoding, ours and SDL_image's -----------------------------------------

struct Decoded {
    // Starts as a failure until a decoder's result replaces it. samePixels does not look at it, so
    // expected pictures may leave it as it is.
    PngDecodeResult result = PngDecodeResult::Malformed;
    std::string error;
    // Tells whether the decoder asked for memory; the tests of refused files require that it did
    // not.
    bool targetCalled = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // width * height, row after row
};

// Fills the whole store before decoding, so a write into the padding shows up as a changed value.
constexpr uint32_t kUntouched = 0xdeadbeef;

// Decodes into rows `pad` pixels longer than the picture, and checks that the padding is left alone.
Decoded ours(const Bytes& file, int pad = 3) {
    Decoded d;
    // Lives outside the callback because the decoder writes through the returned pointer after the
    // callback has returned.
    std::vector<uint32_t> store;
    int stride = 0;
    const platform::PixelTarget target = [&](int w, int h, int& pitch) -> uint8_t* {
        d.targetCalled = true;
        d.width = w;
        d.height = h;
        // The stride counts pixels and the pitch bytes: a picture 4 wide with 3 of padding has a
        // stride of 7 and a pitch of 28. A decoder that took rows to be packed would put its
        // second row in the wrong place.
        stride = w + pad;
        store.assign(static_cast<size_t>(stride) * h, kUntouched);
        pitch = stride * 4;
        return reinterpret_cast<uint8_t*>(store.data());
    };
    d.result = platform::decodePng(file.data(), file.size(), target, &d.error);
    // A refused file leaves `pixels` empty; only the result, the error and what the target was
    // told are of use then.
    if (d.result != PngDecodeResult::Decoded) return d;
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) d.pixels.push_back(store[static_cast<size_t>(y) * stride + x]);
        for (int x = d.width; x < stride; ++x)
            EXPECT_EQ(store[static_cast<size_t>(y) * stride + x], kUntouched)
                << "padding written in row " << y;
    }
    return d;
}

// Takes over `loaded` and frees it whether or not the conversion works. A null surface gives no
// value, and the caller can still read SDL_GetError.
std::optional<Decoded> fromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Decoded d;
    d.result = PngDecodeResult::Decoded;
    d.width = s->w;
    d.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed four times the width, so rows are found by byte
        // offset and copied one at a time.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        d.pixels.insert(d.pixels.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return d;
}

std::optional<Decoded> sdlImage(const Bytes& file) {
    // The final 1 has SDL_image close the stream, which only reads from `file` and does not own
    // it.
    return fromSurface(IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1));
}

std::string hex(uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", argb);
    return text;
}

::testing::AssertionResult samePixels(const Decoded& got, const Decoded& want) {
    // Sizes are compared first, because the loop indexes both pixel lists by the same number. Each
    // list must hold width * height pixels.
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure()
               << "size " << got.width << "x" << got.height << ", want " << want.width << "x" << want.height;
    // Stops at the first difference and turns its index into a place: index 9 in a picture 7 wide
    // is pixel (2,1).
    for (size_t i = 0; i < want.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i])
            return ::testing::AssertionFailure()
                   << "pixel (" << i % want.width << "," << i / want.width << ") is " << hex(got.pixels[i])
                   << ", want " << hex(want.pixels[i]);
    return ::testing::AssertionSuccess();
}

// --- Every picture of the game ----------------------------------------------

TEST(PngDecodeTest, EveryPictureOfTheGameDecodesToSdlImagesPixels) {
    const std::filesystem::path dir = std::filesystem::path(QUILLIMAR_ASSETS_DIR) / "pictures";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Only this directory itself is read, not those inside it, and the extension must match in
        // lower case.
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++pictures;
        std::vector<uint32_t> store;
        int width = 0;
        std::string error;
        const auto result = platform::decodePngFile(
            entry.path().string(),
            [&](int w, int h, int& pitch) {
                width = w;
                store.resize(static_cast<size_t>(w) * h);
                // Rows are packed here, without padding, so the store can be handed to samePixels
                // as it stands.
                pitch = w * 4;
                return reinterpret_cast<uint8_t*>(store.data());
            },
            &error);
        // An ASSERT ends the whole test, so pictures after the first one refused are not tried;
        // differing pixels are only recorded and the loop goes on.
        ASSERT_EQ(result, PngDecodeResult::Decoded) << error;
        const auto want = fromSurface(IMG_Load(entry.path().c_str()));
        ASSERT_TRUE(want) << SDL_GetError();
        Decoded got;
        got.width = width;
        // The height follows from the pixel count, as the callback keeps only the width; the check
        // avoids a division by zero.
        got.height = width ? static_cast<int>(store.size()) / width : 0;
        got.pixels = std::move(store);
        EXPECT_TRUE(samePixels(got, *want));
    }
    // Without this the test would pass on a directory holding no PNG at all.
    EXPECT_GT(pictures, 0) << "no pictures in " << dir;
}

// --- Each colour type and each row filter -----------------------------------

struct Kind {
    const char* name;
    uint8_t colourType;
    // Bytes, not bits, in a pixel at depth 8. It is also how far back the filters look for the
    // left neighbour.
    int bpp;
    Bytes before;  // PLTE and tRNS for a palette
    // The ARGB pixel a row's bytes stand for.
    uint32_t (*argb)(const uint8_t* p);
};

// Forty colours but only 24 alphas: tRNS may be shorter than the palette, and the entries after it
// are opaque. Entry 3 is red 18, green 240, blue 35 (291 - 256), with alpha 33, or 255 when only
// entry 5 is transparent.
Bytes paletteChunks(bool oneTransparent) {
    Bytes rgb, alpha, out;
    for (int i = 0; i < 40; ++i) {
        for (int c : {i * 6, 255 - i * 5, (i * 97) % 256}) rgb.push_back(static_cast<uint8_t>(c));
        if (i < 24) alpha.push_back(oneTransparent ? (i == 5 ? 0 : 255) : static_cast<uint8_t>(i * 11));
    }
    putChunk(out, "PLTE", rgb);
    putChunk(out, "tRNS", alpha);
    return out;
}

// The palette of paletteChunks, as ARGB.
uint32_t paletteEntry(uint8_t i, bool oneTransparent) {
    // Repeats the formulas of paletteChunks and must change along with them. Entry 3 with alphas
    // comes out as 0x2112f023.
    const uint32_t a = i >= 24 ? 255 : oneTransparent ? (i == 5 ? 0 : 255) : i * 11u;
    return (a << 24) | (uint32_t(i * 6) << 16) | (uint32_t(255 - i * 5) << 8) | uint32_t((i * 97) % 256);
}

const std::vector<Kind>& kinds() {
    // Each function works on unfiltered bytes and builds the expected pixel without a decoder.
    // Multiplying a gray by 0x010101 copies it into the three channels: 0x3c becomes 0x3c3c3c. The
    // functions capture nothing, as plain function pointers require, so each palette entry spells
    // out its own flag.
    static const std::vector<Kind> k = {
        {"gray", 0, 1, {}, [](const uint8_t* p) { return 0xff000000u | p[0] * 0x010101u; }},
        {"gray+alpha", 4, 2, {}, [](const uint8_t* p) { return (uint32_t{p[1]} << 24) | p[0] * 0x010101u; }},
        {"rgb",
         2,
         3,
         {},
         [](const uint8_t* p) {
             return 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
         }},
        {"rgba",
         6,
         4,
         {},
         [](const uint8_t* p) {
             return (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
         }},
        {"palette with alphas", 3, 1, paletteChunks(false),
         [](const uint8_t* p) { return paletteEntry(p[0], false); }},
        {"palette with one transparent entry", 3, 1, paletteChunks(true),
         [](const uint8_t* p) { return paletteEntry(p[0], true); }},
    };
    return k;
}

// Rows of bytes for a picture: even rows from a few values (so that the
// Paeth predictor meets its ties), odd rows from all of them.
Bytes pictureBytes(int width, int height, int bpp, bool palette) {
    Bytes rows;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * bpp; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The upper half is used because the low bits of such a generator repeat after short
            // periods.
            const uint32_t r = seed >> 16;
            // Palette indices stay below 40, the number of entries in paletteChunks. Otherwise
            // even rows hold only 0, 60, 120, 180 and 240, and odd rows 0 to 255.
            rows.push_back(static_cast<uint8_t>(palette ? r % 40 : y % 2 == 0 ? (r % 5) * 60 : r % 256));
        }
    return rows;
}

TEST(PngDecodeTest, EachColourTypeAndFilterGivesItsPixelsAsSdlImageDoes) {
    // Six rows let the mixed set use all five filters and then begin again: row 0 is filtered with
    // 4, where nothing lies above, and row 5 with 4 once more, now with a row above it.
    const int width = 7, height = 6;
    // Each filter on every row, then all five mixed row by row.
    const std::vector<std::vector<uint8_t>> filterSets = {{0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}};
    for (const Kind& kind : kinds()) {
        const Bytes rows = pictureBytes(width, height, kind.bpp, kind.colourType == 3);
        Decoded want;
        want.width = width;
        want.height = height;
        // The expected pixels come from the rows before filtering, so both decoders are held to a
        // result that neither of them made.
        for (size_t i = 0; i < rows.size(); i += kind.bpp) want.pixels.push_back(kind.argb(&rows[i]));
        for (const auto& filters : filterSets) {
            SCOPED_TRACE(std::string(kind.name) + ", filter " + std::to_string(filters[0]) +
                         (filters.size() > 1 ? " and the others" : ""));
            // A text chunk before the data and the data in 5-byte IDAT chunks.
            Bytes before = kind.before;
            // The small first letter of tEXt marks a chunk that a decoder may skip. It follows
            // PLTE and tRNS, which are already in `before`.
            putChunk(before, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
            const Bytes file =
                pngFile(header(width, height, 8, kind.colourType),
                        zlibOf(filterRows(rows, static_cast<size_t>(width) * kind.bpp, kind.bpp, filters)),
                        before, 5);
            const Decoded got = ours(file);
            ASSERT_EQ(got.result, PngDecodeResult::Decoded) << got.error;
            EXPECT_TRUE(samePixels(got, want));
            const auto sdl = sdlImage(file);
            ASSERT_TRUE(sdl) << SDL_GetError();
            EXPECT_TRUE(samePixels(*sdl, want)) << "SDL_image";
        }
    }
}

TEST(PngDecodeTest, PaletteIndicesPastThePaletteGiveWhatSdlImageGives) {
    // Two entries; the row uses indices 0, 1, 2 and 200.
    Bytes plte;
    // Index 1 is 40, 50, 60 and has no alpha in any case below, hence the 0xff28323c expected of
    // it throughout.
    putChunk(plte, "PLTE", {10, 20, 30, 40, 50, 60});
    struct Case {
        const char* name;
        Bytes trns;
        uint32_t first, past;  // the pixel of index 0 and of indices past the palette
    };
    // Indices past the palette depend on tRNS: transparent black when there are no alphas or just
    // a fully transparent one, opaque black when an alpha lies in between. The alpha 100 is the
    // 0x64 of the last case.
    const std::vector<Case> cases = {
        {"no alphas", {}, 0xff0a141e, 0},
        {"one transparent entry", {0}, 0x000a141e, 0},
        {"a translucent entry (libpng expands the palette)", {100}, 0x640a141e, 0xff000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes before = plte;
        if (!c.trns.empty()) putChunk(before, "tRNS", c.trns);
        // The first 0 is the row's filter type; the four indices follow it.
        const Bytes file = pngFile(header(4, 1, 8, 3), zlibOf({0, 0, 1, 2, 200}), before);
        Decoded want;
        want.width = 4;
        want.height = 1;
        want.pixels = {c.first, 0xff28323c, c.past, c.past};
        const Decoded got = ours(file);
        ASSERT_EQ(got.result, PngDecodeResult::Decoded) << got.error;
        EXPECT_TRUE(samePixels(got, want));
        const auto sdl = sdlImage(file);
        ASSERT_TRUE(sdl) << SDL_GetError();
        EXPECT_TRUE(samePixels(*sdl, want)) << "SDL_image";
    }
}

// --- Damaged, hostile and unsupported files ---------------------------------

// A valid 4x3 RGB picture, and the same with changes.
const int kW = 4, kH = 3;
// Each row is 13 bytes, a filter type and 4 pixels of 3 bytes. A height other than kH gives data
// that does not fit the header.
Bytes rgbRows(int height) {
    return filterRows(pictureBytes(kW, height, 3, false), kW * 3, 3, {1});
}
Bytes validFile() {
    return pngFile(header(kW, kH, 8, 2), zlibOf(rgbRows(kH)));
}

// Offset of the first chunk of `type` in a file (its length field).
size_t chunkAt(const Bytes& file, const char* type) {
    // Starts after the 8-byte signature and goes on only while a length and a type can still be
    // read.
    for (size_t at = 8; at + 8 <= file.size();) {
        if (std::equal(type, type + 4, file.begin() + static_cast<long>(at) + 4)) return at;
        // A chunk takes 12 bytes besides its body. IHDR at 8 with a body of 13 puts the next chunk
        // at 33.
        at += 12 + ((size_t{file[at]} << 24) | (size_t{file[at + 1]} << 16) | (size_t{file[at + 2]} << 8) |
                    file[at + 3]);
    }
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

// Meant for sizes up to that of `b`; a larger one would append zeros instead.
Bytes cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

Bytes flipped(Bytes b, size_t at) {
    // Changes a single bit, which a CRC-32 always detects.
    b[at] ^= 0x40;
    return b;
}

Bytes withFilterByte(uint8_t filter) {
    Bytes raw = rgbRows(kH);
    // Rows are 13 bytes long, so the third begins at 26. The change comes before compression, so
    // both checksums fit it and only the filter type is wrong.
    raw[(kW * 3 + 1) * 2] = filter;  // the last row's
    return pngFile(header(kW, kH, 8, 2), zlibOf(raw));
}

// Chunks without a signature, to be put between IHDR and the data by pngFile.
Bytes chunks(std::initializer_list<std::pair<const char*, Bytes>> list) {
    Bytes out;
    for (const auto& [type, body] : list) putChunk(out, type, body);
    return out;
}

// Writes the chunks in the order given and adds none, so a file can lack IHDR or IDAT or have them
// misplaced.
Bytes chunkFile(std::initializer_list<std::pair<const char*, Bytes>> list) {
    Bytes out = kSignature;
    const Bytes rest = chunks(list);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST(PngDecodeTest, DamagedOrHostileFilesAreMalformedWithAReason) {
    const Bytes valid = validFile();
    const Bytes data = zlibOf(rgbRows(kH));
    // This copy and badAdler get a fitting CRC when pngFile wraps them, so the fault is met only
    // when the data is inflated.
    Bytes badZlib = data;
    badZlib[2] ^= 0xff;  // the first deflate block's header
    Bytes badAdler = data;
    // The zlib data ends with its Adler-32 checksum; the compressed bytes before it stay as they
    // were.
    badAdler.back() ^= 0x01;
    Bytes twoIhdr = kSignature;
    putChunk(twoIhdr, "IHDR", header(kW, kH, 8, 2));
    putChunk(twoIhdr, "IHDR", header(kW, kH, 8, 2));
    // The two IDAT parts together are valid data; only the text chunk between them makes the file
    // wrong.
    const Bytes gap = chunkFile({{"IHDR", header(kW, kH, 8, 2)},
                                 {"IDAT", Bytes(data.begin(), data.begin() + 4)},
                                 {"tEXt", {'a', 0, 'b'}},
                                 {"IDAT", Bytes(data.begin() + 4, data.end())},
                                 {"IEND", {}}});
    Bytes hugeLength = valid;
    // Sets the top byte of the length, making it more than 2^31 - 1, the longest chunk PNG allows.
    // The CRC does not cover the length.
    hugeLength[chunkAt(valid, "IDAT")] = 0x80;

    struct Case {
        const char* name;
        Bytes file;
        const char* reason;  // a word of the message
    };
    // Offsets count from the signature: 8 + 8 + 6 stops six bytes into the IHDR body, and 8 + 8 +
    // 13 is the first byte of its CRC. Adding 9 to the start of IDAT reaches the second byte of
    // its body. 16384 x 16384 pixels of 4 bytes are 2^30 bytes. 8000 x 8000 needs 256,008,000
    // bytes with its filter types; deflate shrinks data about 1032 times at best, so some 248 KB
    // would be the least that could hold them.
    const std::vector<Case> cases = {
        {"empty", {}, "signature"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, "signature"},
        {"signature only", kSignature, "truncated"},
        {"truncated in IHDR", cut(valid, 8 + 8 + 6), "truncated"},
        {"truncated in IDAT", cut(valid, chunkAt(valid, "IDAT") + 12), "truncated"},
        {"no IEND", cut(valid, chunkAt(valid, "IEND")), "IEND"},
        {"a chunk length past the end", hugeLength, "IDAT"},
        {"bad CRC of IHDR", flipped(valid, 8 + 8 + 13), "CRC"},
        {"bad CRC of IDAT (data changed)", flipped(valid, chunkAt(valid, "IDAT") + 9), "CRC"},
        {"first chunk not IHDR", chunkFile({{"tEXt", {'a', 0, 'b'}}, {"IHDR", header(kW, kH, 8, 2)}}),
         "IHDR"},
        {"a second IHDR", twoIhdr, "IHDR"},
        {"no IDAT", chunkFile({{"IHDR", header(kW, kH, 8, 2)}, {"IEND", {}}}), "IDAT"},
        {"IDAT chunks apart", gap, "consecutive"},
        {"bad zlib data", pngFile(header(kW, kH, 8, 2), badZlib), "zlib"},
        {"bad zlib checksum", pngFile(header(kW, kH, 8, 2), badAdler), "zlib"},
        {"empty IDAT", pngFile(header(kW, kH, 8, 2), {}), "image data"},
        {"data for fewer rows", pngFile(header(kW, kH, 8, 2), zlibOf(rgbRows(kH - 1))), "bytes"},
        {"data for more rows", pngFile(header(kW, kH, 8, 2), zlibOf(rgbRows(kH + 1))), "longer"},
        {"filter type 5", withFilterByte(5), "filter"},
        {"filter type 255", withFilterByte(255), "filter"},
        {"zero width", pngFile(header(0, kH, 8, 2), data), "size"},
        {"width past 2^31", pngFile(header(0x80000000u, 1, 8, 2), data), "size"},
        {"100000 pixels wide", pngFile(header(100000, 1, 8, 2), data), "too large"},
        {"16384x16384, 1 GiB of pixels", pngFile(header(16384, 16384, 8, 6), data), "too large"},
        {"8000x8000 from a few bytes of data", pngFile(header(8000, 8000, 8, 6), data), "too few"},
        {"colour type 5", pngFile(header(kW, kH, 8, 5), data), "colour type"},
        {"RGB of 4 bits", pngFile(header(kW, kH, 4, 2), data), "bit depth"},
        {"interlace method 2", pngFile(header(kW, kH, 8, 2, 2), data), "interlace"},
        {"palette picture without PLTE", pngFile(header(kW, kH, 8, 3), data), "PLTE"},
        {"PLTE of 4 bytes", pngFile(header(kW, kH, 8, 3), data, chunks({{"PLTE", {1, 2, 3, 4}}})), "PLTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded got = ours(c.file);
        EXPECT_EQ(got.result, PngDecodeResult::Malformed);
        EXPECT_NE(got.error.find(c.reason), std::string::npos) << got.error;
        // The reason has to fit on one line.
        EXPECT_EQ(got.error.find('\n'), std::string::npos) << got.error;
        // A file must be refused before memory is asked for, so a caller never holds a partly
        // drawn picture.
        EXPECT_FALSE(got.targetCalled);
    }
}

TEST(PngDecodeTest, KindsLeftToSdlImageAreUnsupported) {
    const Bytes data = zlibOf(rgbRows(kH));
    Bytes trns;
    // For RGB the chunk holds one colour as three 16-bit numbers, here 1, 2, 3.
    putChunk(trns, "tRNS", {0, 1, 0, 2, 0, 3});
    Bytes critical;
    // The capital first letter marks the chunk as critical: a decoder that does not know it may
    // not skip it, unlike the tEXt above.
    putChunk(critical, "ABCD", {1, 2, 3});
    struct Case {
        const char* name;
        Bytes file;
    };
    // The data does not always fit the header: at 16 bits a row would need 25 bytes, not 13, and
    // the 4-bit palette picture has no PLTE. They must still count as unsupported, so the kind has
    // to be settled before those faults are reported.
    const std::vector<Case> cases = {
        {"interlaced", pngFile(header(kW, kH, 8, 2, 1), data)},
        {"16 bits", pngFile(header(kW, kH, 16, 2), data)},
        {"palette of 4 bits", pngFile(header(kW, kH, 4, 3), data)},
        {"gray of 1 bit", pngFile(header(kW, kH, 1, 0), data)},
        {"RGB with a transparent colour", pngFile(header(kW, kH, 8, 2), data, trns)},
        {"an unknown critical chunk", pngFile(header(kW, kH, 8, 2), data, critical)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded got = ours(c.file);
        EXPECT_EQ(got.result, PngDecodeResult::Unsupported);
        EXPECT_FALSE(got.error.empty());
        EXPECT_FALSE(got.targetCalled);
    }
}

TEST(PngDecodeTest, ATargetThatGivesUpGetsNoPixels) {
    // The file itself is valid, so the null returned below is the only reason for the decoder to
    // stop.
    const Bytes file = validFile();
    bool called = false;
    std::string error;
    const auto result = platform::decodePng(
        file.data(), file.size(),
        [&](int w, int h, int&) -> uint8_t* {
            called = true;
            EXPECT_EQ(w, kW);
            EXPECT_EQ(h, kH);
            return nullptr;
        },
        &error);
    EXPECT_TRUE(called);
    // Giving up counts as Unsupported, not Malformed, since nothing is wrong with the file.
    EXPECT_EQ(result, PngDecodeResult::Unsupported);
    EXPECT_FALSE(error.empty());
}

TEST(PngDecodeTest, AFileThatCannotBeReadIsMalformedAndNamed) {
    std::string error;
    const auto result = platform::decodePngFile(
        "/nonexistent/picture.png", [](int, int, int&) -> uint8_t* { return nullptr; }, &error);
    // A target returning null would give Unsupported, so Malformed shows that the failure came
    // from reading the file.
    EXPECT_EQ(result, PngDecodeResult::Malformed);
    EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos) << error;
}

}  // namespace
