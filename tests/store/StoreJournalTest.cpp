// The store with a rollback journal (the browser's, which has neither threads
// nor shared memory) and the flush listener that copies the save to where it
// persists there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

class StoreJournalTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        store().setJournal(KeyValueStore::Journal::Rollback);
        store().setFlushListener([this] { ++flushes_; });
    }
    void TearDown() override {
        store().setFlushListener({});
        store().close();
        store().setJournal(KeyValueStore::Journal::Wal);
        EngineFixture::TearDown();
    }
    KeyValueStore& store() { return KeyValueStore::getInstance(); }
    fs::path dbPath() const { return fs::path(writableDir()) / "quillimar.db"; }
    std::vector<std::string> folderFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(writableDir())) names.push_back(e.path().filename());
        return names;
    }
    int flushes_ = 0;
};

// What a copy of the folder taken between two flushes holds is the whole
// save: the database file alone, with every flushed value in it.
TEST_F(StoreJournalTest, BetweenFlushesTheFolderHoldsTheDatabaseAlone) {
    store().open(dbPath().string());
    store().setIntegerForKey("level_info_1", 2);
    store().setStringForKey("name", "one");
    store().flush();
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"quillimar.db"});

    const fs::path copy = fs::path(writableDir()) / "copy";
    fs::create_directories(copy);
    fs::copy_file(dbPath(), copy / "quillimar.db");
    store().setIntegerForKey("level_info_1", 3);  // staged, not flushed: not in the copy
    store().open((copy / "quillimar.db").string());
    EXPECT_EQ(store().getIntegerForKey("level_info_1"), 2);
    EXPECT_EQ(store().getStringForKey("name"), "one");
    EXPECT_TRUE(store().integrityCheck());
    EXPECT_EQ(fs::directory_iterator(copy)->path().filename(), "quillimar.db");
}

TEST_F(StoreJournalTest, TheListenerHearsOfEveryFlushThatWrote) {
    store().open(dbPath().string());
    store().flush();  // nothing staged
    EXPECT_EQ(flushes_, 0);
    store().setIntegerForKey("hint_unit", 10);
    store().flush();
    store().setIntegerForKey("hint_unit", 11);
    store().flush();
    EXPECT_EQ(flushes_, 2);

    // A write that fails (the file-size limit, as a full disk would) is not
    // reported; the retry that succeeds is.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    store().setStringForKey("big", std::string(256 * 1024, 'z'));
    store().flush();
    const int whileLimited = flushes_;
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(whileLimited, 2);
    store().flush();
    EXPECT_EQ(flushes_, 3);
    EXPECT_TRUE(store().integrityCheck());
}

}  // namespace
