#pragma once
// The persistent key-value settings store: bool, int, float and text values by
// key, in one SQLite database in the writable folder.
//
// Reads of a never-written key give false, 0, 0.0 or "". Sets are visible to
// gets at once; flush() commits every set made since the last flush, and once
// it returns those values survive a crash of the process. One store for the
// process, used from the main thread only.
//
// A save is never lost to a problem of its surroundings. Only a file that
// SQLite finds is not a database, or is damaged (or that holds another
// program's tables), is moved aside (never deleted) for a fresh one, and the
// log line says where it went. A full disk, a read-only folder, an I/O error
// or a lock held by another program keep the file as it is: it is opened
// read-only where possible so its progress shows, sets stay staged (readable),
// and saving is retried every few seconds of flushes and at checkpoint() and
// close(). saveProblem() then says why, in words for the player.
//
// For crash tests: with the environment variable QUILLIMAR_FLUSH_LOG set to a
// file (or /dev/fd/N of a pipe) when a file is opened, every committed flush
// is appended to it, after its commit, as "key<TAB>value" lines for the keys
// it wrote and then "flushed".
//
// Reading a key with another type than it was written with converts the
// value: numbers read as bool are true when non-zero, bools read as numbers
// are 1 or 0, a float read as int is truncated towards zero (clamped to the
// int range), text read as a number takes its leading decimal number as C's
// strtol/strtod would (none gives 0) and read as bool is true for "true" or a
// non-zero leading number; any value read as text gives its text form
// ("true"/"false", the decimal number).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
  public:
    enum class Type { Bool, Int, Float, Text };
    struct Entry {
        std::string key;
        Type type;
        std::string value;  // as text: "true"/"false", decimal numbers, or the text itself
    };

    static KeyValueStore& getInstance();

    // How the database file is journalled, from the next open() on.
    // Wal (the default): a write-ahead log, checkpointed on a worker thread.
    // Rollback: a rollback journal, deleted at every commit, and no thread;
    // for platforms without threads or shared memory (the browser). Between
    // flushes the folder then holds the database file alone, complete.
    enum class Journal { Wal, Rollback };
    void setJournal(Journal journal);
    // Called after every flush that wrote to the file (not after one that had
    // nothing to write or failed), e.g. to copy the save to where it persists.
    void setFlushListener(std::function<void()> listener);

    // Opens (or creates) the database file; ":memory:" gives a store that lives
    // only as long as the process (the default until open is called). Flushes
    // and closes the store open before. A file that is not a usable database
    // is renamed to "<path>.bad-<date>-<time>" (with its -wal/-shm files) and a
    // fresh one is created. Any other failure keeps the file (see above). Each
    // of these logs one line.
    void open(const std::string& path);
    // Flushes (trying the file once more if it could not be written), empties
    // the log into the database file and closes it; the store is then an
    // empty in-memory one. After a clean close the save is the one file.
    void close();
    // Flushes and copies the log into the database file, leaving the log
    // empty: for the move to the background, after which the process may be
    // killed without its files being in use.
    void checkpoint();
    // The file given to open(), or ":memory:".
    const std::string& path() const;
    // Why progress cannot be saved right now ("the disk is full"), or "" when
    // saving works.
    const std::string& saveProblem() const;
    // The file is open only for reading (its progress shows, changes stay staged).
    bool isReadOnly() const;
    // Called on the main thread each time saving stops working (saveProblem()
    // goes from "" to a reason), with that reason.
    void setSaveProblemListener(std::function<void(const std::string&)> listener);

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void flush();

    // Every stored key, sorted by key.
    std::vector<Entry> allEntries();

    // Runs SQLite's full integrity check on the open database (flushing first);
    // true when it reports "ok". Costs a full read of the file: for tests and tools.
    bool integrityCheck();
    // Where the last open() moved an unusable database file to, or "" when it
    // opened the file in place.
    const std::string& movedAsidePath() const;

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

  private:
    KeyValueStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
