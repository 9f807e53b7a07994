// The key-value store on its SQLite file: values and the cross-type read
// rule, staged sets, unusable files moved aside, failed writes, and flushed
// values surviving a SIGKILL of the writing process.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Database.h"
#include "engine/KeyValueStore.h"
#include "quests/GameServicesStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class StoreTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        store().open(":memory:");
    }
    void TearDown() override {
        store().close();
        EngineFixture::TearDown();
    }
    KeyValueStore& store() { return KeyValueStore::getInstance(); }
    fs::path dbPath() const { return fs::path(writableDir()) / "quillimar.db"; }
    int loggedCount(const std::string& part) const {
        int n = 0;
        for (const auto& l : logLines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(StoreTest, NeverWrittenKeysReadAsEmptyValues) {
    store().open(dbPath().string());
    EXPECT_FALSE(store().getBoolForKey("missing"));
    EXPECT_EQ(store().getIntegerForKey("missing"), 0);
    EXPECT_EQ(store().getFloatForKey("missing"), 0.0f);
    EXPECT_EQ(store().getStringForKey("missing"), "");
    EXPECT_FALSE(store().hasKey("missing"));
    EXPECT_EQ(store().getIntegerForKey("missing", 7), 7);
}

// Each row writes one value and reads it back as every type.
struct CrossTypeCase {
    const char* name;
    KeyValueStore::Type written;
    bool boolValue;
    int intValue;
    float floatValue;
    const char* textValue;
    // read back as:
    bool asBool;
    int asInt;
    float asFloat;
    const char* asText;
};

TEST_F(StoreTest, ReadsFollowTheCrossTypeRule) {
    using T = KeyValueStore::Type;
    const CrossTypeCase cases[] = {
        {"bool true", T::Bool, true, 0, 0, "", true, 1, 1.0f, "true"},
        {"bool false", T::Bool, false, 0, 0, "", false, 0, 0.0f, "false"},
        {"int", T::Int, false, -42, 0, "", true, -42, -42.0f, "-42"},
        {"int zero", T::Int, false, 0, 0, "", false, 0, 0.0f, "0"},
        {"int max", T::Int, false, INT_MAX, 0, "", true, INT_MAX, 2147483648.0f, "2147483647"},
        {"float", T::Float, false, 0, 2.75f, "", true, 2, 2.75f, "2.75"},
        {"negative float truncates", T::Float, false, 0, -2.75f, "", true, -2, -2.75f, "-2.75"},
        {"huge float clamps", T::Float, false, 0, 1e20f, "", true, INT_MAX, 1e20f, "1e+20"},
        {"text number", T::Text, false, 0, 0, "1700000000123", true, INT_MAX, 1.7e12f, "1700000000123"},
        {"text leading digits", T::Text, false, 0, 0, "12abc", true, 12, 12.0f, "12abc"},
        {"text word", T::Text, false, 0, 0, "abc", false, 0, 0.0f, "abc"},
        {"text true", T::Text, false, 0, 0, "true", true, 0, 0.0f, "true"},
        {"empty text", T::Text, false, 0, 0, "", false, 0, 0.0f, ""},
    };
    store().open(dbPath().string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string("k ") + c.name;
        switch (c.written) {
            case T::Bool:
                store().setBoolForKey(key, c.boolValue);
                break;
            case T::Int:
                store().setIntegerForKey(key, c.intValue);
                break;
            case T::Float:
                store().setFloatForKey(key, c.floatValue);
                break;
            case T::Text:
                store().setStringForKey(key, c.textValue);
                break;
        }
        // Staged and committed values follow the same rule.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "before flush" : "after flush and reopen");
            EXPECT_TRUE(store().hasKey(key));
            EXPECT_EQ(store().getBoolForKey(key), c.asBool);
            EXPECT_EQ(store().getIntegerForKey(key), c.asInt);
            EXPECT_FLOAT_EQ(store().getFloatForKey(key), c.asFloat);
            EXPECT_EQ(store().getStringForKey(key), c.asText);
            store().flush();
            store().open(dbPath().string());
        }
    }
}

TEST_F(StoreTest, KeysAndValuesAreDataNotSql) {
    store().open(dbPath().string());
    const std::string key = "x'); DROP TABLE kv; --";
    const std::string value = std::string("quote ' and nul \0 inside", 24);
    store().setStringForKey(key, value);
    store().flush();
    store().open(dbPath().string());
    EXPECT_EQ(store().getStringForKey(key), value);
    EXPECT_TRUE(store().integrityCheck());
}

TEST_F(StoreTest, GetsSeeStagedSetsAndOnlyFlushedOnesAreSaved) {
    store().open(dbPath().string());
    store().setIntegerForKey("hint_unit", 10);
    store().flush();
    store().setIntegerForKey("hint_unit", 11);
    store().setBoolForKey("isMusicOn", true);
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 11);
    EXPECT_TRUE(store().getBoolForKey("isMusicOn"));

    // allEntries shows the staged values too, sorted by key.
    const auto entries = store().allEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "hint_unit");
    EXPECT_EQ(entries[0].value, "11");
    EXPECT_EQ(entries[1].key, "isMusicOn");
    EXPECT_EQ(entries[1].type, KeyValueStore::Type::Bool);

    // What a process killed now would leave (a copy of the file and its log)
    // holds what was flushed and nothing staged.
    store().flush();
    store().setIntegerForKey("hint_unit", 12);
    const std::string copy = (fs::path(writableDir()) / "copy.db").string();
    fs::copy_file(dbPath(), copy);
    if (fs::exists(dbPath().string() + "-wal")) fs::copy_file(dbPath().string() + "-wal", copy + "-wal");
    store().flush();
    store().open(copy);
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 11);
    EXPECT_TRUE(store().getBoolForKey("isMusicOn"));
    store().open(dbPath().string());
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 12);
}

// --- Unusable files ---------------------------------------------------------

struct BadFileCase {
    const char* name;
    void (*make)(const fs::path& db);
    bool movedAside;
};

void makeGarbage(const fs::path& db) {
    writeFile(db, std::string(8192, '\xab'));
}

void makeTruncatedHeader(const fs::path& db) {
    writeFile(db, std::string("SQLite format 3\0garbage", 23));
}

void makeValidStore(const fs::path& db, int keys) {
    auto& s = KeyValueStore::getInstance();
    s.open(db.string());
    for (int i = 0; i < keys; ++i)
        s.setStringForKey("Save_Format_Int_" + std::to_string(i), std::string(40, 'v'));
    s.flush();
    s.open(":memory:");  // closing the last connection folds the log into the file
}

void makeDamagedPage(const fs::path& db) {
    makeValidStore(db, 3000);
    std::string bytes = readFile(db);
    ASSERT_GT(bytes.size(), 5u * 4096u);
    std::mt19937 rng(7);
    for (size_t i = 3 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(rng());
    writeFile(db, bytes);
}

void makeForeignSchema(const fs::path& db) {
    // An SQLite file of another program: a kv table without our columns.
    makeValidStore(db, 0);
    std::string bytes = readFile(db);
    // Rename our table's columns in the schema text: same length, so the file stays valid.
    const std::string from = "type INTEGER NOT NULL";
    const std::string to = "kind INTEGER NOT NULL";
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    writeFile(db, bytes);
}

void makeEmptyFile(const fs::path& db) {
    writeFile(db, "");
}

void makeStoreOfEarlierRun(const fs::path& db) {
    makeValidStore(db, 10);
}

TEST_F(StoreTest, AnUnusableFileIsMovedAsideAndTheStoreStartsFresh) {
    const BadFileCase cases[] = {
        {"garbage", makeGarbage, true},
        {"truncated header", makeTruncatedHeader, true},
        {"damaged b-tree page", makeDamagedPage, true},
        {"foreign schema", makeForeignSchema, true},
        {"empty file", makeEmptyFile, false},
        {"store of an earlier run", makeStoreOfEarlierRun, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(writableDir()) / c.name;
        fs::create_directories(dir);
        const fs::path db = dir / "quillimar.db";
        c.make(db);
        const std::string original = readFile(db);
        const int movedLinesBefore = loggedCount("moved it to");

        store().open(db.string());
        EXPECT_EQ(store().path(), db.string());
        if (!c.movedAside) {
            EXPECT_EQ(store().movedAsidePath(), "");
            EXPECT_EQ(loggedCount("moved it to"), movedLinesBefore);
            continue;
        }
        const std::string aside = store().movedAsidePath();
        ASSERT_NE(aside, "");
        EXPECT_EQ(fs::path(aside).parent_path(), dir);
        EXPECT_TRUE(readFile(aside) == original) << "the bad file is kept byte for byte";
        EXPECT_EQ(loggedCount("moved it to"), movedLinesBefore + 1);
        EXPECT_TRUE(store().allEntries().empty());

        // The fresh file works and keeps what is flushed.
        store().setIntegerForKey("hint_unit", 10);
        store().flush();
        store().open(db.string());
        EXPECT_EQ(store().movedAsidePath(), "");
        EXPECT_EQ(store().getIntegerForKey("hint_unit"), 10);
        EXPECT_TRUE(store().integrityCheck());
    }
}

TEST_F(StoreTest, TheLogOfAMovedFileGoesWithIt) {
    makeGarbage(dbPath());
    const std::string staleLog(4096, '\x11');
    writeFile(dbPath().string() + "-wal", staleLog);
    store().open(dbPath().string());
    const std::string aside = store().movedAsidePath();
    ASSERT_NE(aside, "");
    EXPECT_TRUE(readFile(aside + "-wal") == staleLog);

    // Moving aside twice never overwrites the first copy.
    store().open(":memory:");
    makeGarbage(dbPath());
    store().open(dbPath().string());
    ASSERT_NE(store().movedAsidePath(), "");
    EXPECT_NE(store().movedAsidePath(), aside);
    EXPECT_TRUE(readFile(aside + "-wal") == staleLog);
}

// --- Surroundings that fail: the file is kept -------------------------------

// A small file system of the test's own (tmpfs), mounted in a mount namespace
// private to this test process so that it goes away with the process. Mounting
// needs root; tests that need it skip when it is not possible.
class SmallDisk {
  public:
    // Mounts `bytes` of tmpfs at `dir` (created); false when not possible.
    bool mount(const fs::path& dir, size_t bytes) {
        static const bool privateNamespace = [] {
            // Both fail without the right (and unshare in a process with threads).
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }();
        if (!privateNamespace) return false;
        fs::create_directories(dir);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
        dir_ = dir;
        return true;
    }
    ~SmallDisk() {
        if (!dir_.empty()) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    // Writes a filler file until the file system is full.
    void fill() {
        std::ofstream out(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size())) {
        }
    }
    void freeSpace() { fs::remove(dir_ / "filler"); }
    bool setReadOnly(bool readOnly) {
        return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

  private:
    fs::path dir_;
};

// The files of a folder, by name.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A save with progress in it, cleanly closed (one file), of some 28 KB.
void makePlayerSave(const fs::path& db) {
    auto& s = KeyValueStore::getInstance();
    s.open(db.string());
    for (int i = 0; i < 300; ++i) s.setIntegerForKey("Save_Format_Int_1_1_" + std::to_string(i) + "_0", 1);
    s.setIntegerForKey("hint_unit", 37);
    s.setIntegerForKey("Leaderboard_Star", 412);
    s.flush();
    s.close();
}

// Conditions of the file's surroundings that say nothing about the file: it
// must stay where and as it is, its progress must show, changes must be kept
// and saved once the condition is gone, and the player is told once.
struct KeptFileCase {
    const char* name;
    const char* reason;  // in saveProblem()
    bool (*cause)(SmallDisk&, const fs::path& db);
    void (*cure)(SmallDisk&, const fs::path& db);
};

TEST_F(StoreTest, AFullDiskOrReadOnlyFolderKeepsTheSaveAndItsProgress) {
    const KeptFileCase cases[] = {
        {"full disk", "the disk is full",
         [](SmallDisk& d, const fs::path&) {
             d.fill();
             return true;
         },
         [](SmallDisk& d, const fs::path&) { d.freeSpace(); }},
        {"read-only folder", "read-only", [](SmallDisk& d, const fs::path&) { return d.setReadOnly(true); },
         [](SmallDisk& d, const fs::path&) { d.setReadOnly(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(writableDir()) / c.name;
        SmallDisk disk;
        if (!disk.mount(dir, 1024 * 1024)) GTEST_SKIP() << "cannot mount a small file system here";
        const fs::path db = dir / "quillimar.db";
        makePlayerSave(db);
        ASSERT_EQ(filesIn(dir), std::vector<std::string>{"quillimar.db"});
        const std::string original = readFile(db);
        ASSERT_TRUE(c.cause(disk, db));

        std::vector<std::string> told;
        store().setSaveProblemListener([&](const std::string& why) { told.push_back(why); });
        store().open(db.string());
        EXPECT_EQ(store().movedAsidePath(), "");
        EXPECT_EQ(store().getIntegerForKey("hint_unit"), 37) << "the progress shows";
        EXPECT_EQ(store().getIntegerForKey("Leaderboard_Star"), 412);
        EXPECT_NE(store().saveProblem().find(c.reason), std::string::npos) << store().saveProblem();

        // Play goes on: changes are readable, and the player is told once.
        for (int i = 0; i < 5; ++i) {
            store().setIntegerForKey("hint_unit", 38 + i);
            store().flush();
        }
        EXPECT_EQ(store().getIntegerForKey("hint_unit"), 42);
        EXPECT_EQ(told.size(), 1u);
        EXPECT_TRUE(readFile(db) == original) << "the save is untouched";
        for (const auto& name : filesIn(dir)) EXPECT_EQ(name.find(".bad"), std::string::npos) << name;

        // Once the condition is gone, a later flush saves what was kept.
        c.cure(disk, db);
        engine::advanceWallClock(10);
        store().setIntegerForKey("Leaderboard_Star", 415);
        store().flush();
        EXPECT_EQ(store().saveProblem(), "");
        store().setSaveProblemListener(nullptr);
        store().close();
        store().open(db.string());
        EXPECT_EQ(store().getIntegerForKey("hint_unit"), 42);
        EXPECT_EQ(store().getIntegerForKey("Leaderboard_Star"), 415);
        EXPECT_EQ(store().getIntegerForKey("Save_Format_Int_1_1_299_0"), 1);
        EXPECT_TRUE(store().integrityCheck());
        store().close();
    }
}

// Without a mount: the file-size limit makes every file that has to grow (the
// shared-memory and log files of a save opened afresh) fail as on a full disk.
TEST_F(StoreTest, AFileSizeLimitAtOpenKeepsTheSaveAndItsProgress) {
    makePlayerSave(dbPath());
    const std::string original = readFile(dbPath());
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    store().open(dbPath().string());
    const std::string aside = store().movedAsidePath();
    const int hints = store().getIntegerForKey("hint_unit");
    const std::string problem = store().saveProblem();
    store().setIntegerForKey("hint_unit", 40);
    store().flush();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(aside, "");
    EXPECT_EQ(hints, 37);
    EXPECT_NE(problem, "");
    EXPECT_TRUE(readFile(dbPath()) == original);
    store().close();  // tries once more, and now it can
    store().open(dbPath().string());
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 40);
}

// A save that cannot be opened at all (here a folder in its place) is left
// alone; the game runs on what it stages, and saves it once the path works.
TEST_F(StoreTest, ASaveThatCannotBeOpenedIsLeftAloneAndRetried) {
    const std::string path = (fs::path(writableDir()) / "no-such-folder" / "quillimar.db").string();
    store().open(path);
    EXPECT_EQ(store().path(), path);
    EXPECT_NE(store().saveProblem(), "");
    EXPECT_EQ(loggedCount("changes are kept in memory"), 1);
    store().setIntegerForKey("hint_unit", 3);
    store().flush();
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 3);

    // A retry waits some seconds of flushes, then finds the folder.
    fs::create_directories(fs::path(path).parent_path());
    store().setIntegerForKey("hint_unit", 4);
    store().flush();
    EXPECT_FALSE(fs::exists(path));
    engine::advanceWallClock(10);
    store().flush();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(store().saveProblem(), "");

    const fs::path folderInPlace = fs::path(writableDir()) / "folder" / "quillimar.db";
    fs::create_directories(folderInPlace / "inside");
    store().open(folderInPlace.string());
    EXPECT_EQ(store().movedAsidePath(), "");
    EXPECT_TRUE(fs::is_directory(folderInPlace / "inside"));
    EXPECT_EQ(filesIn(folderInPlace.parent_path()), std::vector<std::string>{"quillimar.db"});

    store().open(path);
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 4);
}

// Another program holding the save's write lock (here a second connection
// in a write transaction) makes flushes fail as busy: the file stays where it
// is, the changes stay readable, and the first flush after the lock is gone
// saves them.
TEST_F(StoreTest, ALockHeldElsewhereKeepsTheChangesUntilItIsGone) {
    makePlayerSave(dbPath());
    store().open(dbPath().string());
    engine::Database other;
    ASSERT_TRUE(other.open(dbPath().string()));
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('other', 1, 1);"));
    store().setIntegerForKey("hint_unit", 41);
    store().flush();
    EXPECT_NE(store().saveProblem().find("another program"), std::string::npos) << store().saveProblem();
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 41);
    EXPECT_EQ(store().movedAsidePath(), "");

    ASSERT_TRUE(other.execute("ROLLBACK;"));
    other.close();
    store().flush();
    EXPECT_EQ(store().saveProblem(), "");
    store().open(dbPath().string());
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 41);
    EXPECT_EQ(store().getIntegerForKey("Leaderboard_Star"), 412);
}

// A write that fails (here: the file-size limit, as a full disk would) is
// logged once; the staged values stay readable and are saved by a later flush.
TEST_F(StoreTest, AFailedWriteIsLoggedOnceAndRetried) {
    store().open(dbPath().string());
    store().setIntegerForKey("hint_unit", 10);
    store().flush();

    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);

    const std::string big(512 * 1024, 'z');
    for (int i = 0; i < 3; ++i) {
        store().setStringForKey("big", big);
        store().setIntegerForKey("hint_unit", 11 + i);
        store().flush();
    }
    const bool failedWhileLimited = loggedCount("cannot save") == 1;
    const int hintWhileLimited = store().getIntegerForKey("hint_unit");

    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_TRUE(failedWhileLimited);
    EXPECT_EQ(hintWhileLimited, 13);
    store().flush();
    EXPECT_EQ(loggedCount("works again"), 1);
    store().open(dbPath().string());
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 13);
    EXPECT_EQ(store().getStringForKey("big"), big);
    EXPECT_TRUE(store().integrityCheck());
}

// The log can only start over after a checkpoint has caught up with it; an
// unbroken stream of flushes never pauses for that, and the store then
// checkpoints in the flush itself once the log holds 10,000 pages (40 MB).
TEST_F(StoreTest, AnUnbrokenStreamOfFlushesKeepsTheLogBounded) {
    store().open(dbPath().string());
    // Every flush adds at least one page to the log, so without checkpoints
    // these flushes would leave well over 24,000 pages. The commit that takes
    // the log past 10,000 pages checkpoints it, also while the worker is in
    // the middle of a checkpoint of its own (it waits for that pass), so the
    // log never runs further than the few pages of one or two flushes,
    // however the threads are scheduled.
    for (int i = 0; i < 24000; ++i) {
        store().setIntegerForKey("Save_Format_Int_1_1_1_" + std::to_string(i % 400), i);
        store().flush();
    }
    const auto logBytes = fs::file_size(dbPath().string() + "-wal");
    EXPECT_LT(logBytes, 10100u * (4096u + 24u) + 32u);
    EXPECT_TRUE(store().integrityCheck());
}

// --- The log ------------------------------------------------------------------

// The log grows to megabytes in play. A checkpoint (at the move to the
// background) empties it, and a clean close leaves the database file alone,
// also while the game-services records use the same file.
TEST_F(StoreTest, ACheckpointEmptiesTheLogAndACleanCloseLeavesOneFile) {
    store().open(dbPath().string());
    quests::GameServicesStore records;
    ASSERT_TRUE(records.open(dbPath().string()));
    records.unlockAchievement("My First Word", 5);
    const std::string payload(3000, 'p');
    for (int i = 0; i < 600; ++i) {
        store().setIntegerForKey("Leaderboard_Word", i);
        store().setStringForKey("payload_" + std::to_string(i % 50), payload);
        store().flush();
    }
    const std::string wal = dbPath().string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    ASSERT_GT(fs::file_size(wal), 100u * 4096u);

    store().checkpoint();
    EXPECT_EQ(fs::file_size(wal), 0u);
    store().setIntegerForKey("Leaderboard_Word", 1000);
    store().flush();
    records.submitScore("Leaderboard_Word", 1000, 6);

    store().close();
    EXPECT_EQ(filesIn(writableDir()), std::vector<std::string>{"quillimar.db"});
    records.close();
    store().open(dbPath().string());
    EXPECT_EQ(store().getIntegerForKey("Leaderboard_Word"), 1000);
    quests::GameServicesStore reread;
    ASSERT_TRUE(reread.open(dbPath().string()));
    EXPECT_TRUE(reread.isAchievementUnlocked("My First Word"));
    EXPECT_EQ(reread.bestScore("Leaderboard_Word"), 1000);
}

// --- Durability across SIGKILL -------------------------------------------------

// The child: counts up from the stored counter, flushing each value together
// with a copy of it and a payload that makes the log grow (so checkpoints run
// and get killed too), and reports each value once its flush has returned.
[[noreturn]] void countUntilKilled(const std::string& path, int reportFd) {
    auto& s = KeyValueStore::getInstance();
    s.open(path);
    int value = s.getIntegerForKey("counter");
    const std::string payload(3000, 'p');
    for (;;) {
        ++value;
        s.setIntegerForKey("counter", value);
        s.setStringForKey("counter_copy", std::to_string(value));
        s.setStringForKey("payload_" + std::to_string(value % 50), payload);
        s.flush();
        if (::write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(3);
    }
}

// A delay of n loop turns (not a sleep: it only moves the kill within the child's loop).
void busyWait(unsigned n) {
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < n; ++i) sink = i;
    (void)sink;
}

TEST_F(StoreTest, FlushedValuesSurviveSigkill) {
    const std::string path = dbPath().string();
    std::mt19937 rng(20240501);
    int lastKnown = 0;
    constexpr int kKills = 60;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        // No file connection or checkpoint thread may cross the fork.
        store().open(":memory:");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            countUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);

        // Kill after a random number of reported flushes plus a random delay,
        // so the kill lands anywhere in the loop: in a set, a commit, a
        // checkpoint (the log reaches its checkpoint size after some 250 flushes).
        const int reportsBeforeKill = 1 + static_cast<int>(rng() % 600);
        int reported = lastKnown;
        int value = 0;
        for (int n = 0; n < reportsBeforeKill && ::read(fds[0], &value, sizeof value) == sizeof value; ++n)
            reported = value;
        busyWait(rng() % 200000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports already in the pipe were flushed before the kill.
        ssize_t got;
        while ((got = ::read(fds[0], &value, sizeof value)) == sizeof value) reported = value;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        store().open(path);
        ASSERT_EQ(store().movedAsidePath(), "");
        ASSERT_TRUE(store().integrityCheck());
        const int stored = store().getIntegerForKey("counter");
        // The last reported value is there; at most one more flush finished
        // without being reported.
        ASSERT_GE(stored, reported);
        ASSERT_LE(stored, reported + 1);
        // A flush is all or nothing.
        ASSERT_EQ(store().getStringForKey("counter_copy"), std::to_string(stored));
        lastKnown = stored;
    }
    EXPECT_GT(lastKnown, kKills);
}

}  // namespace
