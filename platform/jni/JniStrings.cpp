/*
 * Decodes UTF-8 by hand into UTF-16 units, from which newJavaString builds the Java string.
 */
#include "platform/jni/JniStrings.h"

namespace platform::jni {

std::u16string utf16FromUtf8(const std::string& text) {
    std::u16string out;
    // Enough for the result, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0xFFFD;
        size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Keeps the lead byte's payload bits: for length 3 the mask is 0x3F >> 2 = 0x0F.
            char32_t value = c & (0x3F >> (length - 1));
            // Checked first so that a sequence cut off by the end of the text is not read past it.
            bool ok = i + length <= n;
            for (size_t k = 1; ok && k < length; ++k) {
                ok = (s[i + k] & 0xC0) == 0x80;
                value = (value << 6) | (s[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are malformed.
            static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && value >= kMinimum[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
                cp = value;
            } else {
                // Only the lead byte is replaced, and decoding resumes right after it: E2 41 gives
                // U+FFFD, then "A".
                length = 1;
            }
        }
        i += length;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf16FromUtf8(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace platform::jni
