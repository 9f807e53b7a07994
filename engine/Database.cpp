/*
 * Wraps a SQLite connection and its prepared statements, turning result codes into booleans and a
 * three-way step result. A statement is prepared from the open connection, bound, stepped while it
 * yields rows, and read column by column. Destroy statements before closing or reopening:
 * sqlite3_close refuses while one is unfinalised.
 */
#include "engine/Database.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

Database::~Database() {
    close();
}

bool Database::open(const std::string& path) {
    close();
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        openError_ = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite usually hands back a handle even on failure; it owns the message, so copy first,
        // then close.
        if (db) sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 0);
    openError_.clear();
    db_ = db;
    return true;
}

void Database::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Database::execute(const char* sql) {
    if (!db_) return false;
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

std::string Database::errorMessage() const {
    return db_ ? sqlite3_errmsg(db_) : openError_;
}

Database::Statement Database::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement in sql is compiled; blank SQL succeeds but still leaves stmt null.
    if (db_ && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    return Statement(stmt);
}

Database::Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// The source is left null, which sqlite3_finalize ignores, so the statement is finalised once.
Database::Statement::Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

void Database::Statement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so text may die before step().
    sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void Database::Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

Database::Statement::Result Database::Statement::step() {
    if (!stmt_) return Result::Error;
    switch (sqlite3_step(stmt_)) {
        case SQLITE_ROW:
            return Result::Row;
        case SQLITE_DONE:
            return Result::Done;
        default:
            return Result::Error;
    }
}

int64_t Database::Statement::intColumn(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Database::Statement::textColumn(int column) const {
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    // SQL NULL becomes an empty string; the byte count keeps embedded zeros.
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(stmt_, column)))
             : "";
}

}  // namespace engine
