// Links in the browser: a new tab of the page's (window.open); a page starts
// no programs. Built in place of platform/common/BrowserLink.cpp.

#include "platform/common/BrowserLink.h"

extern "C" int quillimar_web_open_url(const char* url);

namespace platform {

bool openLinkWith(const std::string&, const std::string&, pid_t*) {
    return false;
}

bool openInBrowser(const std::string& url) {
    return isBrowsableLink(url) && quillimar_web_open_url(url.c_str()) != 0;
}

}  // namespace platform
