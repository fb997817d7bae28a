/*
 * Checks reading, atomic writing, clean-up and removal of files against a real temporary folder
 * that holds an asset folder and a writable one. Packaged names resolve to the asset folder, while
 * absolute paths are used as given. Expectations are taken both from the file object and directly
 * from the disk, because the two may differ: a file that a run has claimed as its own can live in
 * memory when the folder refuses it. Log and trace lines are captured as well, since a refused
 * write has to be reported and only a successful one is traced.
 */
#include "engine/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/read_only_folder.h"
#include "temp_folder.h"
#include "trace_capture.h"

using engine::FileUtils;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The file system lists entries in no fixed order, so callers that expect more than one name sort
// the result first.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class FileUtilsTest : public ::testing::Test {
protected:
    // Creates only the asset folder. The writable one is left missing on purpose, because creating
    // it on first use is part of what the tests check.
    FileUtilsTest() {
        ::mkdir(assets.c_str(), 0755);
        std::ofstream(assets + "/whiteFrame.png", std::ios::binary) << "PNG bytes";
    }

    // Members are built in the order they are declared: the two paths need the temporary folder,
    // and the file object below needs both paths.
    TempFolder folder;
    TraceCapture capture;
    std::string assets = folder / "assets";
    // Three levels deep with none of them present, so creating it has to create its parents too.
    std::string writable = folder / "user/data/folder";
    FileUtils files{assets, writable};
};

TEST_F(FileUtilsTest, WritableFolderEndsWithSlashAndIsCreatedWithItsParentsOnFirstUse) {
    EXPECT_FALSE(std::filesystem::exists(writable));
    const std::string path = files.writablePath();
    EXPECT_EQ(path, writable + "/");
    EXPECT_TRUE(std::filesystem::is_directory(writable));
    EXPECT_EQ(files.writablePath(), path);
    // A path given with a slash at its end must not get a second one.
    EXPECT_EQ(FileUtils(assets, writable + "/").writablePath(), path);
}

TEST_F(FileUtilsTest, ReadsPackagedNamesFromTheAssetFolderAndAbsolutePathsAsTheyAre) {
    EXPECT_EQ(files.fullPath("whiteFrame.png"), assets + "/whiteFrame.png");
    EXPECT_EQ(files.fullPath("/abs/x.png"), "/abs/x.png");
    EXPECT_TRUE(files.exists("whiteFrame.png"));
    EXPECT_EQ(files.read("whiteFrame.png"), bytesOf("PNG bytes"));
    EXPECT_EQ(files.read(assets + "/whiteFrame.png"), bytesOf("PNG bytes"));

    // Bigger than any single read, and empty: both come back whole.
    std::vector<std::uint8_t> big(3 * 1024 * 1024 + 17);
    // The bytes vary with their position, so lost or shifted data shows; index 9 gives 279, stored
    // as 23. The size of 3 MiB plus 17 leaves an odd remainder after reads in round blocks.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
    const std::string bigPath = files.writablePath() + "big.bin";
    ASSERT_TRUE(files.writeAtomic(bigPath, big));
    EXPECT_EQ(files.read(bigPath), big);
    // A null pointer is accepted together with length 0. As a missing file also reads as empty,
    // exists() is what shows that the file was made.
    ASSERT_TRUE(files.writeAtomic(files.writablePath() + "empty.txt", nullptr, 0));
    EXPECT_TRUE(files.exists(files.writablePath() + "empty.txt"));
    EXPECT_TRUE(files.read(files.writablePath() + "empty.txt").empty());
    EXPECT_TRUE(files.missingAssets().empty());
}

TEST_F(FileUtilsTest, AMissingPackagedFileReadsEmptyAndIsRecordedOnce) {
    // Read twice on purpose: the list of missing assets must still hold the name once.
    EXPECT_TRUE(files.read("web_poster1.png").empty());
    EXPECT_TRUE(files.read("web_poster1.png").empty());
    EXPECT_FALSE(files.exists("web_poster1.png"));
    EXPECT_EQ(files.missingAssets(), std::vector<std::string>{"web_poster1.png"});
    EXPECT_TRUE(capture.logged("missing asset: web_poster1.png"));

    // A file the game writes itself is not an asset: its absence is ordinary.
    capture.clear();
    EXPECT_TRUE(files.read(files.writablePath() + "webPoster1.png").empty());
    EXPECT_EQ(files.missingAssets().size(), 1u);
    EXPECT_TRUE(capture.logLines().empty());
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const std::string path = files.writablePath() + "RenderedImage.jpg";
    ASSERT_TRUE(files.writeAtomic(path, bytesOf("a longer first content")));
    // The second content is shorter, so writing over the old file without cutting it would leave a
    // tail of the first.
    ASSERT_TRUE(files.writeAtomic(path, bytesOf("second")));
    EXPECT_EQ(files.read(path), bytesOf("second"));
    EXPECT_EQ(namesIn(writable), std::vector<std::string>{"RenderedImage.jpg"});
    // The trace has one entry for each successful write, even when the path is the same.
    EXPECT_EQ(capture.texts("file"), (std::vector<std::string>{path, path}));
    // A rename keeps the mode of the temporary file, so one created for its owner alone would
    // leave the final file unreadable to others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
}

TEST_F(FileUtilsTest, AWriteThatCannotHappenReturnsFalseAndLogs) {
    const std::string aFile = files.writablePath() + "plain";
    const std::string aFolder = files.writablePath() + "folder";
    ASSERT_TRUE(files.writeAtomic(aFile, bytesOf("x")));
    ASSERT_EQ(::mkdir(aFolder.c_str(), 0755), 0);
    const std::string targets[] = {
        folder / "no/such/folder/file.json",  // missing folder
        aFile + "/file.json",                 // a file where a folder should be
        aFolder,                              // the final rename fails: the temporary must go
        "relative/name.json",                 // not a path in the writable folder
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // Cleared for each target, so the log line and the absence of a trace entry belong to this
        // write alone.
        capture.clear();
        EXPECT_FALSE(files.writeAtomic(target, bytesOf("data")));
        EXPECT_TRUE(capture.logged("cannot write " + target));
        EXPECT_TRUE(capture.texts("file").empty());
    }
    // Only the two entries set up above may be left, so none of the four failures has dropped a
    // temporary file here.
    std::vector<std::string> names = namesIn(writable);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "plain"}));
    EXPECT_EQ(files.read(aFile), bytesOf("x"));
}

// A save killed between writing and renaming leaves its temporary file; the next start removes
// those of our own naming and nothing else.
TEST_F(FileUtilsTest, TheFirstUseRemovesTemporariesThatUnfinishedWritesLeft) {
    // The folder is made by hand because asking for writablePath() would already count as the
    // first use and clean up before the leftovers exist.
    std::filesystem::create_directories(writable);
    // What gets removed is a regular file whose name ends in ".tmp-" and exactly six letters or
    // digits, with something in front of it.
    const std::vector<std::string> leftovers = {"RenderedImage.jpg.tmp-a1B2c3", "webPoster1.png.tmp-ZZZZZZ",
                                                "bannerFile.json.tmp-000000"};
    // The temporary-like names each miss the pattern in one way: three characters instead of six,
    // an extension after the suffix, a "!" in it, nothing before it, seven characters. The last
    // one fits the pattern but is a folder.
    std::vector<std::string> kept = {"RenderedImage.jpg",     "settings.sqlite",        "notes.tmp-abc",
                                     "photo.tmp-abcdef.png",  "photo.png.tmp-abc!ef",   ".tmp-abcdef",
                                     "photo.png.tmp-abcdefg", "folder.tmp-abcdef"};
    for (const std::string& name : leftovers) std::ofstream(writable + "/" + name) << "half a picture";
    for (const std::string& name : kept) {
        if (name == "folder.tmp-abcdef") std::filesystem::create_directory(writable + "/" + name);
        else std::ofstream(writable + "/" + name) << "kept";
    }

    // This first call does the clean-up; everything below looks at its result.
    ASSERT_EQ(files.writablePath(), writable + "/");
    std::vector<std::string> names = namesIn(writable);
    std::sort(names.begin(), names.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names, kept);
    EXPECT_TRUE(capture.logged("removed 3 unfinished temporary files from " + writable + "/"));
}

TEST_F(FileUtilsTest, RemoveDeletesAWrittenFile) {
    const std::string path = files.writablePath() + "webPoster2.png";
    ASSERT_TRUE(files.writeAtomic(path, bytesOf("x")));
    EXPECT_TRUE(files.remove(path));
    EXPECT_FALSE(files.exists(path));
    // Removing a file that is already gone reports false.
    EXPECT_FALSE(files.remove(path));
}

// A picture the run writes and reads back is the run's own: whatever the folder refuses, reads
// give what the run last made of it and never the older file of that name.
TEST_F(FileUtilsTest, TheRunsOwnFileReadsAsTheRunLastMadeItWhateverTheFolderRefuses) {
    struct Trouble {
        const char* name;
        // Starts the trouble and returns an object that ends it when released. shared_ptr<void>
        // still destroys the real type, so two unrelated guards fit one table.
        std::function<std::shared_ptr<void>(const std::string& folder)> begin;
        // Tells whether a file can still be deleted while the trouble lasts: a read-only folder
        // refuses that, a size limit does not.
        bool olderRemovable;
    };
    const Trouble troubles[] = {
        {"read-only", [](const std::string& at) { return std::make_shared<test_support::ReadOnlyFolder>(at); }, false},
        {"full", [](const std::string&) { return std::make_shared<test_support::FileSizeLimit>(4); }, true},
    };
    for (const Trouble& trouble : troubles) {
        SCOPED_TRACE(trouble.name);
        const std::string path = files.writablePath() + "RenderedImage.jpg";
        ASSERT_TRUE(files.writeAtomic(path, bytesOf("another dish")));
        // Claims the path for this run. The file already there comes from before the claim, so it
        // becomes foreign and is hidden from exists() and read().
        files.startOwnFile(path);
        EXPECT_FALSE(files.exists(path));  // nothing of this run's yet
        EXPECT_TRUE(files.read(path).empty());
        EXPECT_TRUE(files.foreignOnDisk(path));
        {
            // The trouble ends with this block, so the checks after it show that the copy in
            // memory outlasts the refusal.
            const std::shared_ptr<void> refusing = trouble.begin(writable);
            capture.clear();
            EXPECT_FALSE(files.writeAtomic(path, bytesOf("this dish")));
            EXPECT_TRUE(capture.logged(path + " is kept in memory for this run"));
        }
        EXPECT_TRUE(files.keptInMemory(path));
        EXPECT_TRUE(files.exists(path));
        EXPECT_EQ(files.read(path), bytesOf("this dish"));
        // Expected in both cases: what this run made has not reached the disk yet.
        EXPECT_TRUE(files.foreignOnDisk(path));
        // In the full folder the older file could be deleted and is gone. In the read-only one it
        // is still there, and only the copy in memory hides it.
        EXPECT_EQ(std::filesystem::exists(path), !trouble.olderRemovable);

        // Written at last; a later refused write keeps this run's file in the folder.
        ASSERT_TRUE(files.writeAtomic(path, bytesOf("this dish, framed")));
        // A successful write ends the detour: the copy in memory is dropped and the file on disk
        // is now the run's own.
        EXPECT_FALSE(files.keptInMemory(path));
        EXPECT_FALSE(files.foreignOnDisk(path));
        {
            const std::shared_ptr<void> refusing = trouble.begin(writable);
            EXPECT_FALSE(files.writeAtomic(path, bytesOf("this dish, framed again")));
            // Removed from the run's view, whether or not the folder lets the file go.
            EXPECT_EQ(files.read(path), bytesOf("this dish, framed again"));
            // Stays false after the refusal, because what the folder may still hold is this run's
            // earlier write.
            EXPECT_FALSE(files.foreignOnDisk(path));
            // The result is not checked because it may differ between the troubles; what counts is
            // that the run no longer sees the file.
            files.remove(path);
            EXPECT_FALSE(files.exists(path));
            EXPECT_TRUE(files.read(path).empty());
        }
        // Under the read-only folder the file outlived its removal on disk, though the run had
        // stopped seeing it.
        EXPECT_EQ(std::filesystem::exists(path), !trouble.olderRemovable);
        // The trouble is over, so this call deletes what the read-only folder had held back, even
        // though exists() already said no.
        files.remove(path);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // Any other file reads from the folder as ever.
    const std::string poster = files.writablePath() + "webPoster1.png";
    ASSERT_TRUE(files.writeAtomic(poster, bytesOf("poster")));
    // Never claimed with startOwnFile, so it is neither the run's own nor foreign.
    EXPECT_FALSE(files.isOwnFile(poster));
    EXPECT_FALSE(files.foreignOnDisk(poster));
}

}  // namespace
