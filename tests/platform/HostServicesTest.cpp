// The machine services behind the desktop host: which links reach the
// browser and how they are handed over, and the network-route test.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/BrowserLink.h"
#include "platform/common/NetworkRoute.h"

namespace {

namespace fs = std::filesystem;

TEST(BrowserLinkTest, OnlyWebLinksWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool browsable;
    };
    for (const Case& c : {
             Case{"https://play.google.com/store/apps/details?id=com.quillimar.game", true},
             Case{"http://example.org", true},
             Case{"HTTPS://Example.org/Path", true},
             Case{"https://example.org/a;b&c=$(id)", true},  // harmless: no shell ever sees it
             Case{"file:///etc/passwd", false},
             Case{"market://details?id=x", false},
             Case{"javascript:alert(1)", false},
             Case{"https://", false},
             Case{"https:///path", false},
             Case{"https://example.org/a b", false},
             Case{"https://example.org/\n--help", false},
             Case{"-https://example.org", false},
             Case{"", false},
         }) {
        EXPECT_EQ(platform::isBrowsableLink(c.url), c.browsable) << c.url;
    }
}

// A stand-in for xdg-open that writes each argument it gets on a line of its own.
class FakeOpener : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quillimar-opener-" + std::to_string(getpid()));
        fs::create_directories(dir);
        program = (dir / "fake-open").string();
        std::ofstream(program)
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> argumentsSeen() {
        std::ifstream in(program + ".args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir;
    std::string program;
};

TEST_F(FakeOpener, TheLinkIsOneArgumentAndNoShellRunsIt) {
    const std::string url = "https://example.org/x?a=1&b=$(touch${IFS}pwned);rm`id`|cat";
    pid_t pid = 0;
    ASSERT_TRUE(platform::openLinkWith(program, url, &pid));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(argumentsSeen(), (std::vector<std::string>{url}));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeOpener, RefusedLinksAndMissingProgramsStartNothing) {
    pid_t pid = 0;
    EXPECT_FALSE(platform::openLinkWith(program, "file:///etc/passwd", &pid));
    EXPECT_FALSE(fs::exists(program + ".args"));
    EXPECT_FALSE(platform::openLinkWith((dir / "no-such-opener").string(), "https://example.org", &pid));
}

// In a network namespace of its own (only a loopback that is down), no
// route leads out. Needs the right to create one; skipped otherwise.
TEST(NetworkRouteTest, AMachineWithoutRoutesHasNoConnection) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        char answer = 'S';  // skipped
        if (unshare(CLONE_NEWNET) == 0) answer = platform::hasUsableNetworkRoute() ? 'Y' : 'N';
        (void)!write(pipeFds[1], &answer, 1);
        _exit(0);
    }
    close(pipeFds[1]);
    char answer = 0;
    ASSERT_EQ(read(pipeFds[0], &answer, 1), 1);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (answer == 'S') GTEST_SKIP() << "cannot create a network namespace here";
    EXPECT_EQ(answer, 'N');
}

}  // namespace
