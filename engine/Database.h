#pragma once
// A small SQL database file (SQLite underneath) for records that a game keeps
// beside its key-value store, in tables of its own. The game writes its own
// schema and statements; no SQLite header reaches it. A connection never
// waits on a lock another connection holds (both run on the main thread, so
// waiting could not help): a busy database makes the statement fail at once.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Database {
  public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating if needed) the database file; ":memory:" gives a private
    // in-memory one. Closes the one open before. False when the file cannot be
    // opened; errorMessage() then says why and the database stays closed. A
    // file that is not a database shows itself at the first statement.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs one or more statements without parameters or results (a schema).
    bool execute(const char* sql);

    // The database's last error text ("out of memory" when even opening failed).
    std::string errorMessage() const;

    // One prepared statement; finalised when it goes. A statement that could
    // not be prepared (closed database, bad SQL) reports ok() == false and
    // every step() as an error.
    class Statement {
      public:
        enum class Result { Row, Done, Error };
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement(Statement&& other) noexcept;

        bool ok() const { return stmt_ != nullptr; }
        // Parameters count from 1, as the SQL's ?1, ?2 ... name them.
        void bind(int index, const std::string& text);
        void bind(int index, int64_t value);
        Result step();
        // Columns of the current row count from 0.
        int64_t intColumn(int column) const;
        std::string textColumn(int column) const;

      private:
        friend class Database;
        explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
        sqlite3_stmt* stmt_ = nullptr;
    };
    Statement prepare(const char* sql);

  private:
    sqlite3* db_ = nullptr;
    std::string openError_;
};

}  // namespace engine
