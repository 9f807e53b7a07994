/*
 * Splits text into paragraphs at newlines, then fills each line greedily with words, measuring
 * every candidate with the font itself. Measuring runs the same wrapping first and derives the
 * size from the resulting lines, so both agree on the breaks for a given font and width. No state
 * is kept between calls.
 */
#include "platform/common/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int widthOf(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // Text that cannot be measured counts as zero wide, so it fits on any line.
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 character starting at s[i].
size_t charLength(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // A stray continuation byte counts as one, so callers still advance; the clamp below stops a
    // truncated sequence at the string's end.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    return std::min(n, s.size() - i);
}

void wrapParagraph(TTF_Font* font, const std::string& para, int maxWidth, std::vector<std::string>& out) {
    // An empty paragraph measures 0 and lands here, which keeps blank lines in the output.
    if (maxWidth <= 0 || widthOf(font, para) <= maxWidth) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // The next word with the spaces before it.
        size_t j = i;
        while (j < para.size() && para[j] == ' ') ++j;
        while (j < para.size() && para[j] != ' ') ++j;
        std::string candidate = line + para.substr(i, j - i);
        if (widthOf(font, candidate) <= maxWidth) {
            line = std::move(candidate);
            i = j;
            continue;
        }
        // The word is not consumed here: the full line goes out, the spaces at the break are
        // dropped, and the next pass retries the word on an empty line. With room for five
        // equal-width characters, "aa bb cc" gives "aa bb" and "cc".
        if (!line.empty()) {
            out.push_back(line);
            line.clear();
            while (i < para.size() && para[i] == ' ') ++i;
            continue;
        }
        // A word alone wider than the line: break it between characters.
        std::string part;
        size_t k = i;
        while (k < j) {
            const size_t n = charLength(para, k);
            std::string next = part + para.substr(k, n);
            // The first character is taken even when too wide; otherwise i would never advance and
            // the outer loop would not end.
            if (!part.empty() && widthOf(font, next) > maxWidth) break;
            part = std::move(next);
            k += n;
        }
        out.push_back(part);
        // The rest of the word goes round again, so following words can share its last line.
        i = k;
    }
    if (!line.empty()) out.push_back(line);
}

}  // namespace

std::vector<std::string> wrapTextLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        wrapParagraph(font, para, maxWidth, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

engine::Size measureTextLines(TTF_Font* font, const std::string& text, const engine::TextStyle& style) {
    if (!font || text.empty()) return {};
    const int maxWidth =
        style.dimensions.width > 0 ? static_cast<int>(std::lround(style.dimensions.width)) : 0;
    const std::vector<std::string> lines = wrapTextLines(font, text, maxWidth);
    int width = 0;
    for (const std::string& l : lines) width = std::max(width, widthOf(font, l));
    // Line skip separates successive lines and the last adds only its font height: three lines
    // with skip 20 and height 18 give 58.
    const int height =
        lines.empty() ? 0
                      : static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace platform
