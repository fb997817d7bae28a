// The whole omelet from the launch: the title, the dish selection, the five steps played
// through the touch dispatch as a player would (the runner's omelet demo script,
// tools/runner/demos/omelet.txt), and the photo screen showing the photo of the finished
// dish, on a 4:3 and on a wide screen.
#include <algorithm>
#include <cstdlib>

#include "dish_end_to_end.h"
#include "engine/renderer.h"
#include "support/read_only_folder.h"

namespace {

using OmeletDishTest = DishEndToEndTest;

TEST_P(OmeletDishTest, FromTheLaunchThroughTheFiveStepsToThePhotoOfTheDish) {
    ASSERT_TRUE(playFromLaunch("omelet"));
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "Omelet_Level1", "Omelet_Level2", "Omelet_Level3",
                                        "Omelet_Level4", "Omelet_Level5", "Certificate"}));
    // The table-ware chosen in step 4, and the photo frame up.
    const runner::ParseResult checks = runner::parseGameScript(
        "expect state FoodIndex 1\n"
        "expect state SelectedPlate 3\n"
        "expect state SelectedGlass 3\n"
        "expect state SelectedSpoon 1\n"
        "expect visible photoFrame\n");
    ASSERT_TRUE(checks.errors.empty());
    EXPECT_TRUE(player->play(checks.commands)) << out.str();

    // The decorated omelet at its on-screen size, and the photo of the visible area.
    const float baseScale = std::min(GetParam().width / 1024, GetParam().height / 768);
    const engine::Image omelet = picture("GeneratedRenderTexture1.png");
    EXPECT_EQ(omelet.width, static_cast<int>(601 * baseScale));
    EXPECT_EQ(omelet.height, static_cast<int>(401 * baseScale));
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletDishTest, endToEndScreens(), screenName);

using OmeletOnAnUnwritableFolderTest = DishEndToEndTest;

// The pictures the play writes and reads back (the decorated omelet, the photo) cannot be
// written; the folder holds another dish's photo and another decorated omelet. The photo screen
// shows this play's omelet all the same, as the same play on a writable folder does, and
// hands the host no file.
TEST_P(OmeletOnAnUnwritableFolderTest, ThePhotoScreenShowsThisPlaysOmeletNotTheOlderFiles) {
    auto shownPhoto = [this] {
        const auto* shown = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
        return shown && shown->getTexture() ? shown->getTexture()->image() : engine::Image();
    };
    ASSERT_TRUE(playFromLaunch("omelet"));
    const engine::Image writable = shownPhoto();
    ASSERT_GT(writable.width, 0);

    // The same play again, from a fresh start, on a folder that refuses new files.
    player.reset();
    session.reset();
    session = std::make_unique<driver::Session>(sessionOptions());
    auto plain = [](int width, int height, std::vector<std::uint8_t> colour) {
        engine::Image image{width, height, {}};
        for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), colour.begin(), colour.end());
        return image;
    };
    const engine::Image juicePhoto = plain(writable.width, writable.height, {250, 160, 20, 255});
    ASSERT_TRUE(engine::saveImageFile(juicePhoto, game().writableFile("RenderedImage.jpg"), engine::ImageFormat::Jpeg));
    ASSERT_TRUE(engine::saveImageFile(plain(300, 200, {0, 0, 255, 255}), game().writableFile("GeneratedRenderTexture1.png"),
                                      engine::ImageFormat::Png));
    {
        test_support::ReadOnlyFolder readOnly(game().writablePath());
        ASSERT_TRUE(playFromLaunch("omelet"));
        EXPECT_TRUE(game().logged(game().writableFile("GeneratedRenderTexture1.png") + " is kept in memory"));
        EXPECT_TRUE(game().logged(game().writableFile("RenderedImage.jpg") + " is kept in memory"));
        game().tap(game().find("shareButton"));
        game().advance(0.5);
        game().tap(game().find("saveButton"));
        game().advance(0.6);
    }
    const engine::Image unwritable = shownPhoto();
    ASSERT_EQ(unwritable.width, writable.width);
    ASSERT_EQ(unwritable.height, writable.height);
    auto meanDistance = [](const engine::Image& a, const engine::Image& b) {
        long long total = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) total += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return double(total) / double(a.rgba.size());
    };
    EXPECT_LE(meanDistance(unwritable, writable), 2.0);  // JPEG noise at most
    EXPECT_GT(meanDistance(unwritable, juicePhoto), 30.0);
    EXPECT_TRUE(game().logged("Certificate: the photo could not be kept"));
    EXPECT_FALSE(game().hostCalled("ShareImageJNI"));
    EXPECT_FALSE(game().hostCalled("SaveImageAndroidJNI"));
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletOnAnUnwritableFolderTest, ::testing::Values(engine::Size(1024, 768)),
                         screenName);

}  // namespace
