/*
 * Decides from the text alone whether a link may be opened: first the scheme, then the host, then
 * forbidden characters.
 */
#include "platform/common/BrowserLink.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isBrowsableLink(const std::string& url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass instead of turning negative and counting
        // as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace platform
