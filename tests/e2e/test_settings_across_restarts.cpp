// The game restarted on the same writable folder: the player's settings survive a start in
// trouble (a full disk, a lock, a read-only folder, a folder at the store's log), first-run
// defaults never land on them, and what an unfinished save left behind is cleared away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "support/store_troubles.h"
#include "temp_folder.h"
#include "tools/driver/session.h"

namespace {

using test_support::StoreTrouble;

class SettingsAcrossRestartsTest : public ::testing::TestWithParam<StoreTrouble> {
protected:
    driver::SessionOptions onTheFolder() const {
        driver::SessionOptions options;
        options.writablePath = folder.path();
        return options;
    }
    std::string storePath() const { return folder / engine::kStoreFileName; }

    TempFolder folder;
};

TEST_P(SettingsAcrossRestartsTest, TheMutedSoundStaysAndLaterChangesAreWrittenOnceTheTroublePasses) {
    {
        driver::Session first(onTheFolder());
        first.advance(13.7);  // the title's intro is over
        first.tap(first.find("soundButton"));
        ASSERT_FALSE(engine::store().getBool("isSound", true));
        engine::store().setInt("getPosterTurnIndex", 3);  // three posters seen
        first.frames(1);
    }
    {
        std::shared_ptr<void> trouble = test_support::beginStoreTrouble(GetParam(), folder.path(), storePath());
        driver::Session second(onTheFolder());
        EXPECT_TRUE(second.logged("key-value store: cannot write " + storePath()));
        EXPECT_FALSE(engine::store().getBool("isSound", true)) << "not the first-run default";
        EXPECT_EQ(engine::store().getInt("getPosterTurnIndex"), 3);
        engine::store().setInt("getPosterTurnIndex", 4);  // a fourth poster closed
        second.advance(1.0);
        EXPECT_TRUE(engine::store().dirty()) << "the change waits";
        trouble.reset();
        second.frames(1);
        EXPECT_FALSE(engine::store().dirty()) << "written at the first frame after the trouble";
    }
    driver::Session third(onTheFolder());
    EXPECT_TRUE(engine::store().getBool("isFirstTime"));
    EXPECT_FALSE(engine::store().getBool("isSound", true));
    EXPECT_EQ(engine::store().getInt("getPosterTurnIndex"), 4);
    EXPECT_FALSE(third.fileExists(std::string(engine::kStoreFileName) + ".corrupt-1"));
}

INSTANTIATE_TEST_SUITE_P(Trouble, SettingsAcrossRestartsTest, test_support::allStoreTroubles(),
                         test_support::storeTroubleName);

TEST(WritableFolderAtStart, TemporariesOfUnfinishedSavesAreRemoved) {
    TempFolder folder;
    std::ofstream(folder / "RenderedImage.jpg") << "the last photo";
    std::ofstream(folder / "RenderedImage.jpg.tmp-Ab12Cd") << "half a photo";
    std::ofstream(folder / "GeneratedRenderTexture1.png.tmp-000xyz") << "half an omelet";
    driver::SessionOptions options;
    options.writablePath = folder.path();
    driver::Session game(options);
    EXPECT_TRUE(game.fileExists("RenderedImage.jpg"));
    EXPECT_FALSE(game.fileExists("RenderedImage.jpg.tmp-Ab12Cd"));
    EXPECT_FALSE(game.fileExists("GeneratedRenderTexture1.png.tmp-000xyz"));
}

}  // namespace
