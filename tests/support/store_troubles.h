#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/file_size_limit.h"
#include "support/read_only_folder.h"

namespace test_support {

// A second connection to a settings file, as another process would have.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    int rowCount() {
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM settings", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        return count;
    }
    // Takes the file for itself until it closes: no other connection can read or write it.
    bool holdExclusively() { return exec("PRAGMA locking_mode=EXCLUSIVE") && rowCount() >= 0; }

private:
    sqlite3* db_ = nullptr;
};

// Troubles of a settings file that pass: the disk is full (a file-size limit), another
// connection holds the file, its folder is read-only, a folder stands at its write-ahead log.
enum class StoreTrouble { FullDisk, Lock, ReadOnlyFolder, FolderAtTheLogPath };

inline std::string storeTroubleName(const ::testing::TestParamInfo<StoreTrouble>& each) {
    static const char* const names[] = {"FullDisk", "Lock", "ReadOnlyFolder", "FolderAtTheLogPath"};
    return names[static_cast<int>(each.param)];
}

inline auto allStoreTroubles() {
    return ::testing::Values(StoreTrouble::FullDisk, StoreTrouble::Lock, StoreTrouble::ReadOnlyFolder,
                             StoreTrouble::FolderAtTheLogPath);
}

// The trouble for the settings file at `path` in `folder`, for as long as the result lives.
inline std::shared_ptr<void> beginStoreTrouble(StoreTrouble trouble, const std::string& folder,
                                               const std::string& path) {
    switch (trouble) {
        case StoreTrouble::FullDisk: return std::make_shared<FileSizeLimit>(64);
        case StoreTrouble::Lock: {
            auto other = std::make_shared<OtherConnection>(path);
            EXPECT_TRUE(other->holdExclusively());
            return other;
        }
        case StoreTrouble::ReadOnlyFolder: return std::make_shared<ReadOnlyFolder>(folder);
        case StoreTrouble::FolderAtTheLogPath: {
            const std::string log = path + "-wal";
            EXPECT_EQ(::mkdir(log.c_str(), 0755), 0);
            return std::shared_ptr<void>(nullptr, [log](void*) { ::rmdir(log.c_str()); });
        }
    }
    return nullptr;
}

}  // namespace test_support
