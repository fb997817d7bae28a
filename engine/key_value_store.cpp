/*
 * Keeps settings in a memory map and writes the changed ones back to an SQLite file. Construction
 * tries to read the whole table into values_, and lookups are then answered from that map alone. A
 * change goes through set(), which updates the map and notes the key in changed_; commit() later
 * writes the noted keys in one transaction and empties the set. db_ is null whenever no usable
 * connection is open, which makes commit() try to connect again. Once unread_ is set it stays set,
 * and commit() then refuses to write.
 */
#include "engine/key_value_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/log.h"
#include "engine/trace.h"

namespace engine {
namespace {

// The `type` column; the numbers are stored, so they never change.
enum StoredType : int { kBool = 0, kInt = 1, kFloat = 2, kString = 3 };

// The value column has no declared type, so SQLite keeps each value in the form it was bound in,
// and the type column tells how to read it back.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kInsert = "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";

// Asking the schema first lets a file without the table count as empty instead of failing when the
// SELECT is prepared.
constexpr const char* kFindTable = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'";

// Uses lstat, so a link whose target is gone still counts as something at that path.
bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Only an answer that nothing is there: any other failure to look may hide a stored file.
bool nothingAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool folderAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Follows links, unlike the checks above, because what matters here is whether the file reached
// holds any bytes.
bool fileWithDataAt(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// Compares primary result codes, so an extended code must be cut to its low byte first, as
// connect() does.
bool isDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// The path as an SQLite file: URI (which takes '?', '#' and '%' as its own).
std::string fileUri(const std::string& path, const char* query) {
    // With the query "immutable=1", the path "a?b" becomes "file:a%3fb?immutable=1"; unescaped,
    // everything after the first '?' would be taken as the query.
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?') uri += "%3f";
        else if (c == '#') uri += "%23";
        else if (c == '%') uri += "%25";
        else uri += c;
    }
    return uri + "?" + query;
}

// The connection's message is the more detailed one, but it has to be fetched before that
// connection is closed.
std::string errorOf(sqlite3* db, int code) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

// SQLITE_OK when the quick check finds the file sound, SQLITE_CORRUPT when it reports damage
// (`error` says what), or the code of what kept it from checking.
int quickCheck(sqlite3* db, std::string& error) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check);
    // A sound file gives the single row "ok"; otherwise the first row already names a problem, so
    // one step is enough.
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        rc = SQLITE_OK;
        if (!text || std::strcmp(text, "ok") != 0) {
            error = std::string("quick check: ") + (text ? text : "no answer");
            rc = SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(check);
    return rc;
}

// Every row of the settings table into `out` (none when there is no table yet).
int readRows(sqlite3* db, std::unordered_map<std::string, KeyValueStore::Value>& out) {
    sqlite3_stmt* find = nullptr;
    int rc = sqlite3_prepare_v2(db, kFindTable, -1, &find, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(find);
    const bool hasTable = rc == SQLITE_ROW && sqlite3_column_int(find, 0) > 0;
    sqlite3_finalize(find);
    // Finalizing leaves rc alone, so this still holds the result of the step and a failed look is
    // not mistaken for a missing table.
    if (rc != SQLITE_ROW) return rc;
    if (!hasTable) return SQLITE_OK;

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!keyText) continue;
        // The length comes from SQLite, not from a terminator, so a key containing a zero byte is
        // kept whole.
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_int(select, 1)) {
            case kBool: out[std::move(key)] = sqlite3_column_int64(select, 2) != 0; break;
            case kInt: out[std::move(key)] = static_cast<int>(sqlite3_column_int64(select, 2)); break;
            case kFloat: out[std::move(key)] = static_cast<float>(sqlite3_column_double(select, 2)); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(select, 2));
                out[std::move(key)] = text ? std::string(text, bytes) : std::string();
                break;
            }
            default: break;  // a type this version does not know: left out
        }
    }
    sqlite3_finalize(select);
    // The loop ends on the first result that is not a row; only SQLITE_DONE means that every row
    // was seen.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whole-text numbers only: "12" and "-3" and "0.5" parse, "12abc" and "" do not.
bool parseInt(const std::string& text, int& out) {
    // from_chars takes no leading space or '+', and reports a number outside the range of int as
    // an error, so "99999999999" does not parse.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool parseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// Cuts toward zero (2.9 gives 2, -2.9 gives -2) and clamps first, because casting a float outside
// the range of int is undefined. INT_MAX as a float rounds up to 2147483648, so the test must be
// >= for that value to be caught.
int floatToInt(float value, int fallback) {
    if (std::isnan(value)) return fallback;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

KeyValueStore::KeyValueStore(std::string databasePath) : path_(std::move(databasePath)) { open(); }

KeyValueStore::~KeyValueStore() {
    // The director commits at shutdown; this only keeps a last change from being lost.
    if (dirty()) commit();
    closeDatabase();
}

// Sorts a failed first connection into cases: nothing there, damaged or a folder, readable but not
// writable, and unreadable. connect() has closed everything by then, so in the cases that leave
// unread_ unset a later commit() can connect afresh.
void KeyValueStore::open() {
    std::string error;
    const int code = connect(true, error);
    if (code == SQLITE_OK) return;
    if (nothingAt(path_)) {
        // Nothing stored (a missing folder, say): start empty and create the file at commit.
        log("key-value store: cannot open %s (%s); starting empty", path_.c_str(), error.c_str());
        return;
    }
    // A folder at the path can never be opened as a database, so it is moved out of the way like a
    // damaged file.
    if (isDamage(code) || folderAt(path_)) {
        if (!moveAside(error)) {
            // What could not be moved still sits at the path, so commit() must not write there.
            unread_ = true;
            return;
        }
        // The path has just been freed, so there are no rows to load.
        if (connect(false, error) != SQLITE_OK) {
            log("key-value store: cannot create %s (%s); starting empty", path_.c_str(), error.c_str());
        }
        return;
    }
    // A passing trouble: the file stays as it is.
    std::string readError;
    if (readWithoutWriting(readError)) {
        log("key-value store: cannot write %s (%s); playing from the %zu values read, changes kept for a later "
            "commit",
            path_.c_str(), error.c_str(), values_.size());
        return;
    }
    unread_ = true;
    log("key-value store: cannot read %s (%s; %s); it is kept as it is and not written in this run", path_.c_str(),
        error.c_str(), readError.c_str());
}

// Starts from a closed state, so it can be called again after any failure. The table must exist
// before the insert is prepared, since SQLite checks a statement against the schema. Without
// `load` it leaves values_ untouched, which commit() relies on: a reconnect must not replace
// pending changes with older rows.
int KeyValueStore::connect(bool load, std::string& error) {
    closeDatabase();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&]() {
        // Keeps a text that quickCheck() already wrote, and otherwise fetches SQLite's message
        // before closing loses it. The low byte of the result is the primary code that isDamage()
        // compares.
        if (error.empty()) error = errorOf(db_, rc);
        closeDatabase();
        return rc & 0xFF;
    };
    error.clear();
    if (rc != SQLITE_OK) return fail();
    // WAL with NORMAL sync: a commit costs no disk flush, and a crash or power cut can lose at
    // most the last commits, never the database.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail();
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail();
    rc = sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
    if (rc != SQLITE_OK) return fail();
    if (!load) return SQLITE_OK;

    rc = quickCheck(db_, error);
    if (rc != SQLITE_OK) return fail();
    // Rows go into a separate map first, so a read that fails halfway leaves no partial set in
    // values_.
    std::unordered_map<std::string, Value> loaded;
    rc = readRows(db_, loaded);
    if (rc != SQLITE_OK) return fail();
    values_ = std::move(loaded);
    return SQLITE_OK;
}

bool KeyValueStore::readWithoutWriting(std::string& error) {
    // First a plain read-only connection, which also sees what a write-ahead log holds; then
    // the file alone, without locks or side files, unless a side file holds data it would miss.
    const bool sideFilesHoldData = fileWithDataAt(path_ + "-wal") || fileWithDataAt(path_ + "-journal");
    for (const bool fileAlone : {false, true}) {
        // An immutable open ignores the write-ahead log and the journal, so with data there it
        // could return old or half-written values.
        if (fileAlone && sideFilesHoldData) break;
        const std::string name = fileAlone ? fileUri(path_, "immutable=1") : path_;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (fileAlone ? SQLITE_OPEN_URI : 0), nullptr);
        std::unordered_map<std::string, Value> loaded;
        if (rc == SQLITE_OK) rc = readRows(db, loaded);
        // The message belongs to the connection, so it is copied before the close below.
        if (rc != SQLITE_OK) error = errorOf(db, rc);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) {
            values_ = std::move(loaded);
            return true;
        }
    }
    if (sideFilesHoldData) error += ", and a side file holds data";
    return false;
}

// The statement is finalized before its connection, which would otherwise linger until the
// statement was gone. Clearing both pointers makes a second call harmless and tells commit() to
// reconnect.
void KeyValueStore::closeDatabase() {
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::moveAside(const std::string& why) {
    closeDatabase();
    std::string aside;
    // Takes the first free number, because rename would replace an earlier file of that name: with
    // ".corrupt-1" present, the next is ".corrupt-2".
    for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (!pathExists(aside)) break;
    }
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        log("key-value store: %s is unreadable (%s) and cannot be moved aside: %s", path_.c_str(), why.c_str(),
            std::strerror(errno));
        return false;
    }
    // Journal files belong to the old file; left behind they would be replayed into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string side = path_ + suffix;
        // The suffix goes after the new name ("x.db-wal" becomes "x.db.corrupt-1-wal"), which is
        // where SQLite looks for it beside the moved file. If the rename fails, the side file is
        // deleted so that it cannot meet the new database.
        if (pathExists(side) && std::rename(side.c_str(), (aside + suffix).c_str()) != 0) {
            std::remove(side.c_str());
        }
    }
    log("key-value store: %s is unreadable (%s); moved aside to %s", path_.c_str(), why.c_str(), aside.c_str());
    return true;
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The index follows the order of types in Value: 0 bool, 1 int, 2 float, 3 string. Each getter
    // converts from whichever type is stored.
    switch (it->second.index()) {
        case 0: return std::get<bool>(it->second);
        case 1: return std::get<int>(it->second) != 0;
        case 2: return std::get<float>(it->second) != 0.0f;
        default: {
            const std::string& text = std::get<std::string>(it->second);
            // The two words are tried before a number: "0.5" gives true, "0" gives false, and
            // "yes" gives the fallback.
            if (text == "true") return true;
            if (text == "false") return false;
            float number = 0.0f;
            return parseFloat(text, number) ? number != 0.0f : fallback;
        }
    }
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    switch (it->second.index()) {
        case 0: return std::get<bool>(it->second) ? 1 : 0;
        case 1: return std::get<int>(it->second);
        case 2: return floatToInt(std::get<float>(it->second), fallback);
        default: {
            const std::string& text = std::get<std::string>(it->second);
            int number = 0;
            // The exact integer comes first, since a float would turn "16777217" into 16777216.
            // The float path then handles the rest: "2.9" gives 2, and "3000000000" is clamped to
            // INT_MAX.
            if (parseInt(text, number)) return number;
            float real = 0.0f;
            return parseFloat(text, real) ? floatToInt(real, fallback) : fallback;
        }
    }
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    switch (it->second.index()) {
        case 0: return std::get<bool>(it->second) ? 1.0f : 0.0f;
        // A float holds whole numbers exactly only up to 16777216; larger ones may be rounded.
        case 1: return static_cast<float>(std::get<int>(it->second));
        case 2: return std::get<float>(it->second);
        default: {
            float number = 0.0f;
            return parseFloat(std::get<std::string>(it->second), number) ? number : fallback;
        }
    }
}

// Text is returned for every stored type, so a stored true reads as "true"; the fallback is used
// only when the key is absent.
std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : toText(it->second);
}

// The parameter type of each setter picks the type held in the Value, and with it the type written
// to the file.
void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setFloat(const std::string& key, float value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::set(const std::string& key, Value value) {
    trace("key", key + "=" + toText(value));
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Two values are equal only when their types match too, so setting int 1 over a stored
        // true counts as a change.
        if (it->second == value) return;  // already stored or already pending: nothing to write
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    // Only the key is noted; commit() reads the value from values_, so several changes to one key
    // between commits write one row with the latest value.
    changed_.insert(key);
}

// Writes all pending keys or none. changed_ is emptied only after COMMIT succeeds, so after any
// failure the same keys are still pending.
bool KeyValueStore::commit() {
    if (changed_.empty()) return true;
    if (unread_) {
        if (!commitFailureLogged_) {
            log("key-value store: %s could not be read; %zu changes of this run are not written", path_.c_str(),
                changed_.size());
        }
        commitFailureLogged_ = true;
        return false;
    }
    std::string error;
    bool ok = db_ != nullptr || connect(false, error) == SQLITE_OK;
    if (ok) {
        // IMMEDIATE takes the write lock at once, so a lock held elsewhere fails here, before any
        // row is written, and the loop is skipped.
        ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (auto key = changed_.begin(); ok && key != changed_.end(); ++key) {
            const auto found = values_.find(*key);
            if (found == values_.end()) continue;
            const Value& value = found->second;
            // SQLITE_STATIC means that SQLite does not copy the bytes; the key in changed_ and the
            // text in values_ stay unchanged until the step has run.
            sqlite3_bind_text(insert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
            // The variant index doubles as the stored type number, so the order of types in Value
            // must keep matching StoredType.
            sqlite3_bind_int(insert_, 2, static_cast<int>(value.index()));
            switch (value.index()) {
                case 0: sqlite3_bind_int(insert_, 3, std::get<bool>(value) ? 1 : 0); break;
                case 1: sqlite3_bind_int(insert_, 3, std::get<int>(value)); break;
                case 2: sqlite3_bind_double(insert_, 3, std::get<float>(value)); break;
                default: {
                    const std::string& text = std::get<std::string>(value);
                    sqlite3_bind_text(insert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                }
            }
            ok = sqlite3_step(insert_) == SQLITE_DONE;
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert_);
        }
        // Drops the pointers into the key and value strings, so the statement does not hold them
        // after changed_ is cleared.
        sqlite3_clear_bindings(insert_);
        if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            // Read before the ROLLBACK, which would replace the message.
            error = sqlite3_errmsg(db_);
            // Some errors make SQLite roll back by itself; autocommit is then on again and there
            // is no transaction left to end.
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (!ok) {
        if (!commitFailureLogged_) {
            log("key-value store: cannot write %s (%s); %zu changes kept for the next commit", path_.c_str(),
                error.c_str(), changed_.size());
        }
        commitFailureLogged_ = true;
        return false;
    }
    // Clearing the flag lets a later run of failures be logged once more.
    commitFailureLogged_ = false;
    changed_.clear();
    return true;
}

std::string KeyValueStore::toText(const Value& value) {
    switch (value.index()) {
        case 0: return std::get<bool>(value) ? "true" : "false";
        case 1: return std::to_string(std::get<int>(value));
        case 2: {
            char buffer[32];
            // Gives the shortest text that reads back as the same float, such as "0.5". It writes
            // no terminator, so the string is built from the end pointer.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
            return std::string(buffer, result.ptr);
        }
        default: return std::get<std::string>(value);
    }
}

}  // namespace engine
