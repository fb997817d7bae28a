#pragma once
#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {

// Settings that survive the application: bool, int, float and string values by key.
// Reads come from memory; absent keys read as false, 0 or empty. Changes are committed to an
// SQLite file in one transaction by commit() (the director calls it at the end of every frame
// in which something changed, on going to the background and at shutdown).
// Only a file SQLite finds damaged (not a database, corrupt, a failed quick check) is moved
// aside, logged, and the store starts empty. A passing trouble (a full disk, a lock another
// connection holds, a read-only folder, a folder at a side file's path) keeps the file: the
// store plays from the values it can read without writing, and commits are tried again at
// later frames. A file nothing can be read from is never written in that run, so defaults
// never land on values that were not read.
// The store belongs to the frame thread; calls from other threads go through frameTasks().
class KeyValueStore {
public:
    using Value = std::variant<bool, int, float, std::string>;

    explicit KeyValueStore(std::string databasePath);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = std::string()) const;
    bool contains(const std::string& key) const { return values_.count(key) != 0; }

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool dirty() const { return !changed_.empty(); }
    // Writes every changed key in one transaction. Returns false when the write failed
    // (the changes stay pending and are tried again at the next commit).
    bool commit();

    const std::string& databasePath() const { return path_; }
    std::size_t size() const { return values_.size(); }
    // The value as text, for logs and the runner ("true", "12", "0.5", "text").
    static std::string toText(const Value& value);

private:
    void set(const std::string& key, Value value);
    void open();
    // False when the file is still there.
    bool moveAside(const std::string& why);
    // Opens the file for writing, makes the table and the insert statement, and (with `load`)
    // checks the file and reads every row. SQLITE_OK, or SQLite's code for what failed, with
    // `error` saying why and nothing left open.
    int connect(bool load, std::string& error);
    // Reads every row without writing anything, not even a lock or a side file where that
    // misses no data; true when the values were read.
    bool readWithoutWriting(std::string& error);
    void closeDatabase();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    bool unread_ = false;               // the file is there but its values could not be read
    bool commitFailureLogged_ = false;  // a failing commit is logged once, not every frame
    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> changed_;
};

}  // namespace engine
