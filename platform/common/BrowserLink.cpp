/*
 * Starts the browser as a child process without waiting for it. Children whose id the caller did
 * not ask for go into a list, and each later call first clears out those that have ended, so an
 * ended one stays a zombie only until then.
 */
#include "platform/common/BrowserLink.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Children started without a caller that waits for them; reaped as they end.
std::vector<pid_t>& unreaped() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapFinished() {
    auto& pids = unreaped();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t p) {
                                  int status = 0;
                                  // waitpid gives 0 while the child runs, its id once it is
                                  // reaped, and -1 on an error such as no such child; the last two
                                  // leave the list.
                                  return waitpid(p, &status, WNOHANG) != 0;
                              }),
               pids.end());
}

}  // namespace

bool openLinkWith(const std::string& program, const std::string& url, pid_t* pid) {
    reapFinished();
    if (!isBrowsableLink(url)) return false;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string name = program;
    std::string argument = url;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t child = 0;
    // An error comes back as the result, not in errno. 0 says only that the child was started, not
    // that a browser opened.
    const int error = posix_spawnp(&child, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) return false;
    if (pid)
        *pid = child;
    else
        unreaped().push_back(child);
    return true;
}

bool openInBrowser(const std::string& url) {
    return openLinkWith("xdg-open", url);
}

}  // namespace platform
