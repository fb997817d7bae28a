/*
 * Exercises a typed key/value store kept in an SQLite file: setters change values in memory, and
 * pending changes reach the file on commit or when the store closes. Persistence is checked by
 * opening another store on the same path, so the answer cannot come from the first one's memory. A
 * separate raw connection changes rows or holds locks behind the store's back. The failure tests
 * tell damage, where the file is moved aside and a new one begun, from trouble that passes or a
 * file that cannot be read, where the file stays and changes wait in memory.
 */
#include "engine/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "support/store_troubles.h"
#include "temp_folder.h"
#include "trace_capture.h"

using engine::KeyValueStore;

namespace {

std::string videoKey(int n) { return "V4VC_PlayVideo" + std::to_string(n); }

// Asks only whether the path exists, so a folder counts too. The FolderInTheWay case needs that,
// since what ends up at ".corrupt-1" there is a folder.
bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The default mode replaces the whole file. The stream closes on return, so a store opened
// afterwards sees the bytes on disk.
void writeBytes(const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(path, std::ios::binary | std::ios::out | mode);
    out << bytes;
}

// A path that cannot be opened reads as an empty string, the same as an empty file.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using test_support::OtherConnection;

// The order of the members matters: path is built from folder, so folder must come first. The
// capture exists before a test body opens its store, so lines logged while opening are caught too.
class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    TraceCapture capture;
    std::string path = folder / "settings.sqlite";
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeSurviveAReopen) {
    {
        KeyValueStore store(path);
        store.setBool("isFirstTime", true);
        store.setBool("isSound", false);
        store.setInt("getPosterTurnIndex", -42);
        store.setInt("big", INT_MAX);
        store.setFloat("volume", 0.1f);
        // Quotes, an ampersand and a two-byte UTF-8 character check that text reaches the database
        // unaltered rather than being spliced into SQL or re-encoded.
        store.setString("webPosterGameLink", "https://example.test/a b?c='d'&e=\xC3\xBC");
        store.setString("empty", "");
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.commit());
        EXPECT_FALSE(store.dirty());
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.size(), 7u);
    EXPECT_TRUE(store.getBool("isFirstTime"));
    // The fallback is the opposite of the stored value, so a lost key would fail here instead of
    // passing as the default false.
    EXPECT_FALSE(store.getBool("isSound", true));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), -42);
    EXPECT_EQ(store.getInt("big"), INT_MAX);
    // Compared exactly, not within a tolerance: the float must come back as the same value after
    // its trip through the file.
    EXPECT_EQ(store.getFloat("volume"), 0.1f);
    EXPECT_EQ(store.getString("webPosterGameLink"), "https://example.test/a b?c='d'&e=\xC3\xBC");
    EXPECT_TRUE(store.contains("empty"));
    // An empty string is a stored value, not an absent key, so the fallback must not be used.
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    EXPECT_FALSE(store.dirty());
}

// The temporary store dies at the end of its statement without a commit call, so the value can
// only have been written by its destructor. The next statement reads it through a new store.
TEST_F(KeyValueStoreTest, PendingChangesAreWrittenWhenTheStoreCloses) {
    { KeyValueStore(path).setInt("AlertIndexEx", 3); }
    EXPECT_EQ(KeyValueStore(path).getInt("AlertIndexEx"), 3);
}

TEST_F(KeyValueStoreTest, AbsentKeysReadAsDefaultsOrTheGivenFallback) {
    KeyValueStore store(path);
    EXPECT_FALSE(store.getBool(videoKey(515)));
    EXPECT_EQ(store.getInt(videoKey(515)), 0);
    EXPECT_EQ(store.getFloat(videoKey(515)), 0.0f);
    EXPECT_EQ(store.getString(videoKey(515)), "");
    EXPECT_TRUE(store.getBool(videoKey(515), true));
    EXPECT_EQ(store.getInt(videoKey(515), 7), 7);
    EXPECT_EQ(store.getString(videoKey(515), "x"), "x");
    EXPECT_FALSE(store.contains(videoKey(515)));
    // Reading an absent key, with or without a fallback, must not insert it or mark the store as
    // changed.
    EXPECT_FALSE(store.dirty());
}

TEST_F(KeyValueStoreTest, ReadsConvertBetweenTypes) {
    struct Case {
        const char* what;
        KeyValueStore::Value stored;
        bool asBool;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Floats lose their fraction as ints (2.5 gives 2) and are clamped at the int range (1e20
    // gives INT_MAX). Text counts as a number only if all of it parses: "0.25" gives int 0, while
    // "12abc" and "" give the caller's fallback. The word "true" is not a number either, so it
    // reads as -1 through getInt.
    const Case cases[] = {
        {"true", true, true, 1, 1.0f, "true"},
        {"false", false, false, 0, 0.0f, "false"},
        {"int", 12, true, 12, 12.0f, "12"},
        {"zero int", 0, false, 0, 0.0f, "0"},
        {"negative int", -3, true, -3, -3.0f, "-3"},
        {"float", 2.5f, true, 2, 2.5f, "2.5"},
        {"small float", 0.5f, true, 0, 0.5f, "0.5"},
        {"huge float", 1e20f, true, INT_MAX, 1e20f, "1e+20"},
        {"numeric text", std::string("12"), true, 12, 12.0f, "12"},
        {"decimal text", std::string("0.25"), true, 0, 0.25f, "0.25"},
        {"text true", std::string("true"), true, -1, -1.0f, "true"},
        {"zero text", std::string("0"), false, 0, 0.0f, "0"},
        {"word", std::string("text"), true, -1, -1.0f, "text"},  // fallbacks: true, -1, -1
        {"number with tail", std::string("12abc"), true, -1, -1.0f, "12abc"},
        {"empty text", std::string(""), true, -1, -1.0f, ""},
    };
    KeyValueStore store(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same key is reused for each case, so a set must replace the stored type along with
        // the value; a leftover type from the case before would show in the next reads.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The branches are chosen at compile time because the lambda is built once for
                // each type in the variant, and a string passed to setBool, for instance, would
                // not compile.
                if constexpr (std::is_same_v<T, bool>) store.setBool("k", value);
                if constexpr (std::is_same_v<T, int>) store.setInt("k", value);
                if constexpr (std::is_same_v<T, float>) store.setFloat("k", value);
                if constexpr (std::is_same_v<T, std::string>) store.setString("k", value);
            },
            c.stored);
        // The fallbacks differ from what a plain default would give, so an expected -1 below shows
        // that conversion failed, whereas 0 shows that it worked.
        EXPECT_EQ(store.getBool("k", true), c.asBool);
        EXPECT_EQ(store.getInt("k", -1), c.asInt);
        EXPECT_EQ(store.getFloat("k", -1.0f), c.asFloat);
        EXPECT_EQ(store.getString("k", "fallback"), c.asString);
        EXPECT_EQ(KeyValueStore::toText(c.stored), c.asString);
    }
}

TEST_F(KeyValueStoreTest, EverySetIsTracedAndAnUnchangedValueLeavesNothingToCommit) {
    KeyValueStore store(path);
    store.setBool(videoKey(517), true);
    store.setFloat("volume", 0.4f);
    ASSERT_TRUE(store.commit());
    // Setting the value already held is still traced, but compares equal to the committed one and
    // so leaves the store clean.
    store.setBool(videoKey(517), true);
    EXPECT_FALSE(store.dirty());
    store.setInt(videoKey(517), 1);  // another type is another value
    EXPECT_TRUE(store.dirty());
    // Four sets give four entries in call order, the repeated one included. The commit in between
    // adds none under this name.
    EXPECT_EQ(capture.texts("key"),
              (std::vector<std::string>{"V4VC_PlayVideo517=true", "volume=0.4", "V4VC_PlayVideo517=true",
                                        "V4VC_PlayVideo517=1"}));
}

TEST_F(KeyValueStoreTest, CommitWritesOnlyTheChangedKeys) {
    KeyValueStore store(path);
    store.setInt("a", 1);
    store.setInt("b", 1);
    ASSERT_TRUE(store.commit());
    {
        // Changes "a" in the file without the store knowing, which still holds 1 in memory. If the
        // next commit wrote every key, this 99 would be overwritten. The scope closes the
        // connection before that commit.
        OtherConnection other(path);
        ASSERT_TRUE(other.exec("UPDATE settings SET value = 99 WHERE key = 'a'"));
    }
    store.setInt("b", 2);
    ASSERT_TRUE(store.commit());
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getInt("a"), 99);  // not rewritten from memory
    EXPECT_EQ(reopened.getInt("b"), 2);
}

// The 120 video keys are written together or not at all; a failed commit keeps them pending.
TEST_F(KeyValueStoreTest, ManyKeysCommitInOneTransactionOrStayPending) {
    KeyValueStore store(path);
    ASSERT_TRUE(store.commit());
    // 501 to 620 inclusive makes 120 keys, true for even numbers: 620 is stored as true and 619 as
    // false, the two checked at the end.
    for (int i = 501; i <= 620; ++i) store.setBool(videoKey(i), i % 2 == 0);

    OtherConnection other(path);
    // The exclusive transaction locks out the store's write, so commit fails as a whole.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(capture.logged("120 changes kept"));
    // A second failed attempt must not drop the pending changes, which the later commit of all 120
    // rows relies on.
    EXPECT_FALSE(store.commit());
    ASSERT_TRUE(other.exec("ROLLBACK"));
    // Zero rows show that neither failed commit left part of the batch behind.
    EXPECT_EQ(other.rowCount(), 0);

    ASSERT_TRUE(store.commit());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(other.rowCount(), 120);
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.size(), 120u);
    EXPECT_TRUE(reopened.getBool(videoKey(620)));
    EXPECT_FALSE(reopened.getBool(videoKey(619), true));
}

enum class Damage { GarbageBytes, DamagedPages, FolderInTheWay };

// Takes the temporary folder and the capture from the base fixture and adds the kind of damage as
// the parameter, so one test body covers all three.
class DamagedDatabaseTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDatabaseTest, IsMovedAsideAndTheStoreStartsEmptyAndKeepsWorking) {
    switch (GetParam()) {
        case Damage::GarbageBytes:
            writeBytes(path, "this is not a database at all, just some bytes \x01\x02\xff");
            break;
        case Damage::DamagedPages: {
            {
                KeyValueStore store(path);
                // 400 values of 40 characters are 16,000 bytes of text alone, enough to push the
                // file past the 8192 bytes required below.
                for (int i = 0; i < 400; ++i) store.setString(videoKey(i), std::string(40, 'x'));
                ASSERT_TRUE(store.commit());
            }
            std::string bytes = readBytes(path);
            ASSERT_GT(bytes.size(), 8192u);
            // The first 4096 bytes stay intact, the SQLite header among them, so the file still
            // looks like a database and the damage lies deeper in. GarbageBytes covers the
            // opposite case, where the start is already wrong.
            for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
            writeBytes(path, bytes);
            break;
        }
        case Damage::FolderInTheWay:
            ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
            break;
    }
    // Taken before the store opens, to compare with the moved file later. A folder has no bytes to
    // read, so it gives an empty string and the comparison is skipped.
    const std::string damaged = GetParam() == Damage::FolderInTheWay ? "" : readBytes(path);

    {
        KeyValueStore store(path);
        EXPECT_EQ(store.size(), 0u);
        EXPECT_FALSE(store.getBool(videoKey(1)));
        EXPECT_TRUE(capture.logged("moved aside to " + path + ".corrupt-1"));
        // The store must be usable straight after the move, in the same run, and not just after a
        // restart.
        store.setInt("getPosterTurnIndex", 4);
        EXPECT_TRUE(store.commit());
    }
    EXPECT_TRUE(isFile(path + ".corrupt-1"));
    if (!damaged.empty()) {
        EXPECT_EQ(readBytes(path + ".corrupt-1"), damaged);
    }
    KeyValueStore reopened(path);
    // Just the key set after the move is there; none of the 400 old keys come back from the
    // damaged file.
    EXPECT_EQ(reopened.size(), 1u);
    EXPECT_EQ(reopened.getInt("getPosterTurnIndex"), 4);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedDatabaseTest,
                         ::testing::Values(Damage::GarbageBytes, Damage::DamagedPages, Damage::FolderInTheWay));

// Troubles that pass: the file is kept, the store plays from the values it can read, the
// changes wait, and the first commit after the trouble writes them beside the kept values.
class PassingTroubleTest : public KeyValueStoreTest,
                           public ::testing::WithParamInterface<test_support::StoreTrouble> {};

TEST_P(PassingTroubleTest, KeepsTheFileAndItsValuesAndCommitsOnceItPasses) {
    {
        KeyValueStore store(path);
        store.setBool("isSound", false);
        store.setInt("getPosterTurnIndex", 3);
        ASSERT_TRUE(store.commit());
    }
    const std::string stored = readBytes(path);
    {
        // The trouble starts before the store opens, so opening and reading also happen under it.
        // It lasts until the handle is reset, after which the same store object must commit
        // without being reopened.
        std::shared_ptr<void> trouble = test_support::beginStoreTrouble(GetParam(), folder.path(), path);
        KeyValueStore store(path);
        EXPECT_FALSE(store.getBool("isSound", true)) << "read as stored";
        EXPECT_EQ(store.getInt("getPosterTurnIndex"), 3);
        store.setInt("getPosterTurnIndex", 4);
        EXPECT_FALSE(store.commit());
        EXPECT_FALSE(store.commit()) << "still in trouble at a later frame";
        EXPECT_TRUE(store.dirty());
        trouble.reset();
        EXPECT_TRUE(store.commit());
    }
    EXPECT_FALSE(isFile(path + ".corrupt-1"));
    EXPECT_FALSE(capture.logged("moved aside"));
    KeyValueStore reopened(path);
    EXPECT_FALSE(reopened.getBool("isSound", true));
    EXPECT_EQ(reopened.getInt("getPosterTurnIndex"), 4);
    // Two keys: the changed one, and isSound, which was not set during the trouble and must
    // survive from the first commit.
    EXPECT_EQ(reopened.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Trouble, PassingTroubleTest, test_support::allStoreTroubles(),
                         test_support::storeTroubleName);

// A file nothing can be read from (another connection holds it, with changes in its log that
// reading the file alone would miss) is never written in that run: what the game sets then,
// first-run defaults included, stays in memory.
TEST_F(KeyValueStoreTest, AFileThatCannotBeReadIsNotWrittenInThatRun) {
    {
        KeyValueStore store(path);
        store.setBool("isFirstTime", true);
        ASSERT_TRUE(store.commit());
    }
    {
        // Declared before the store, so it is destroyed after it. The lock is thus still held
        // while the store closes, and the pending changes cannot slip into the file at that point.
        OtherConnection other(path);
        ASSERT_TRUE(other.holdExclusively());
        ASSERT_TRUE(other.exec("INSERT INTO settings VALUES ('isSound', 0, 0)"));
        KeyValueStore store(path);
        EXPECT_EQ(store.size(), 0u);
        EXPECT_TRUE(capture.logged("it is kept as it is and not written in this run"));
        store.setBool("isFirstTime", true);
        store.setBool("isSound", true);
        EXPECT_FALSE(store.commit());
        EXPECT_TRUE(store.getBool("isSound")) << "played from memory";
    }
    KeyValueStore reopened(path);
    EXPECT_TRUE(reopened.getBool("isFirstTime"));
    // The row inserted by the other connection wins. Had the store written its own true, or had
    // the row been lost, this would read true.
    EXPECT_FALSE(reopened.getBool("isSound", true));
    EXPECT_FALSE(isFile(path + ".corrupt-1"));
}

TEST_F(KeyValueStoreTest, AFileAlreadyMovedAsideIsKept) {
    writeBytes(path + ".corrupt-1", "older");
    writeBytes(path, "garbage garbage garbage garbage");
    KeyValueStore store(path);
    EXPECT_EQ(readBytes(path + ".corrupt-1"), "older");
    // With ".corrupt-1" taken, the next number is used, so an earlier damaged file is never
    // overwritten by a later one.
    EXPECT_EQ(readBytes(path + ".corrupt-2"), "garbage garbage garbage garbage");
    store.setBool("x", true);
    EXPECT_TRUE(store.commit());
}

TEST_F(KeyValueStoreTest, AMissingFolderKeepsChangesPendingUntilItExists) {
    const std::string later = folder / "later";
    // Construction must not fail for want of a folder; the store starts empty and works from
    // memory.
    KeyValueStore store(later + "/settings.sqlite");
    EXPECT_EQ(store.size(), 0u);
    store.setBool("isSound", true);
    EXPECT_TRUE(store.getBool("isSound"));
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.dirty());

    ASSERT_EQ(::mkdir(later.c_str(), 0755), 0);
    // The same store tries the path again on commit, so it recovers once the folder exists.
    EXPECT_TRUE(store.commit());
    EXPECT_TRUE(KeyValueStore(later + "/settings.sqlite").getBool("isSound"));
}

}  // namespace
