#include "engine/key_value_store.h"

#include <sys/stat.h>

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

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kInsert = "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Whole-text numbers only: "12" and "-3" and "0.5" parse, "12abc" and "" do not.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool parseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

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

bool KeyValueStore::open() {
    std::string error;
    if (connect(true, error)) return true;
    if (!pathExists(path_)) {
        // Nothing to move aside (a missing folder, say): start empty and retry at commit.
        log("key-value store: cannot open %s (%s); starting empty", path_.c_str(), error.c_str());
        return false;
    }
    moveAside(error.c_str());
    if (connect(false, error)) return true;
    log("key-value store: cannot create %s (%s); starting empty", path_.c_str(), error.c_str());
    return false;
}

bool KeyValueStore::connect(bool load, std::string& error) {
    closeDatabase();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&]() {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        return false;
    };
    if (rc != SQLITE_OK) return fail();
    // WAL with NORMAL sync: a commit costs no disk flush, and a crash or power cut can lose at
    // most the last commits, never the database.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail();
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail();
    rc = sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
    if (rc != SQLITE_OK) return fail();
    if (!load) return true;

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail();
    std::unordered_map<std::string, Value> loaded;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_int(select, 1)) {
            case kBool: loaded[std::move(key)] = sqlite3_column_int64(select, 2) != 0; break;
            case kInt: loaded[std::move(key)] = static_cast<int>(sqlite3_column_int64(select, 2)); break;
            case kFloat: loaded[std::move(key)] = static_cast<float>(sqlite3_column_double(select, 2)); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(select, 2));
                loaded[std::move(key)] = text ? std::string(text, bytes) : std::string();
                break;
            }
            default: break;  // a type this version does not know: left out
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail();
    values_ = std::move(loaded);
    return true;
}

void KeyValueStore::closeDatabase() {
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::moveAside(const char* why) {
    closeDatabase();
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (!pathExists(aside)) break;
    }
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        log("key-value store: %s is unreadable (%s) and cannot be moved aside: %s", path_.c_str(), why,
            std::strerror(errno));
        return;
    }
    // Journal files belong to the old file; left behind they would be replayed into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string side = path_ + suffix;
        if (pathExists(side) && std::rename(side.c_str(), (aside + suffix).c_str()) != 0) {
            std::remove(side.c_str());
        }
    }
    log("key-value store: %s is unreadable (%s); moved aside to %s", path_.c_str(), why, aside.c_str());
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    switch (it->second.index()) {
        case 0: return std::get<bool>(it->second);
        case 1: return std::get<int>(it->second) != 0;
        case 2: return std::get<float>(it->second) != 0.0f;
        default: {
            const std::string& text = std::get<std::string>(it->second);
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
        case 1: return static_cast<float>(std::get<int>(it->second));
        case 2: return std::get<float>(it->second);
        default: {
            float number = 0.0f;
            return parseFloat(std::get<std::string>(it->second), number) ? number : fallback;
        }
    }
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : toText(it->second);
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setFloat(const std::string& key, float value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::set(const std::string& key, Value value) {
    trace("key", key + "=" + toText(value));
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;  // already stored or already pending: nothing to write
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    changed_.insert(key);
}

bool KeyValueStore::commit() {
    if (changed_.empty()) return true;
    std::string error;
    bool ok = db_ != nullptr || connect(false, error);
    if (ok) {
        ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (auto key = changed_.begin(); ok && key != changed_.end(); ++key) {
            const auto found = values_.find(*key);
            if (found == values_.end()) continue;
            const Value& value = found->second;
            sqlite3_bind_text(insert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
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
            sqlite3_reset(insert_);
        }
        sqlite3_clear_bindings(insert_);
        if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            error = sqlite3_errmsg(db_);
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
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
            return std::string(buffer, result.ptr);
        }
        default: return std::get<std::string>(value);
    }
}

}  // namespace engine
