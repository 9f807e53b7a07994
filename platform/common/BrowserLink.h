#pragma once
// Opening links in the system's browser (xdg-open). Only http and https
// links are opened, and the link reaches xdg-open as one argument of its
// own: no shell is involved, so nothing in a link can become a command.

#include <sys/types.h>
#include <string>

namespace platform {

// An absolute http:// or https:// link (scheme in any case) with a host and
// no spaces or control characters.
bool isBrowsableLink(const std::string& url);

// Starts `program` (looked up on PATH) with the link as its only argument,
// its standard input and output on /dev/null, and returns at once. Returns
// false, without starting anything, for a link that is not browsable or
// when the program cannot be started. *pid receives the child's id when
// given (the caller then reaps it); otherwise it is reaped on a later call.
bool openLinkWith(const std::string& program, const std::string& url, pid_t* pid = nullptr);

// openLinkWith("xdg-open", url).
bool openInBrowser(const std::string& url);

}  // namespace platform
