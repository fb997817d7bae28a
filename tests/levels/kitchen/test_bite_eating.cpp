// The dish photo: a failed save leaves no older photo behind, and the camera-time photo of
// the bacon-and-ham and fried-egg steps draws the dish with the title before going on.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/screen_manager.h"
#include "engine/director.h"
#include "engine/image.h"
#include "levels/frame/frame_test.h"
#include "support/file_size_limit.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/omelet/omelet_level5.h"

namespace {

using test_support::FileSizeLimit;

// A file that can't be opened gives an empty vector, not an error, so callers check the result by
// decoding it inside an ASSERT.
std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DishPhotoTest : public FrameTest {
protected:
    // Null when the scene does not open, so each test asserts the pointer first. The result of the
    // 3 s wait is dropped: a step whose touches never come on is still returned.
    Omelet_Level5* openToEat() {
        auto* step = static_cast<Omelet_Level5*>(open("Omelet_Level5"));
        if (step) game().waitUntil([step] { return step->touchListener->isEnabled(); }, 3.0);
        return step;
    }
};

// The disk is full: the photo screen shows this dish's photo, kept in memory, and the folder
// keeps no older one.
TEST_F(DishPhotoTest, AFailedSaveKeepsThisDishsPhotoForThePhotoScreenAndLeavesNoOlderOne) {
    Omelet_Level5* step = openToEat();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(game().fileExists(bite_eating::kPhotoFile));  // this dish's photo, saved at the start
    engine::Image dishPhoto;
    // Decoded before the failing save, because that save is expected to remove the file this
    // reads.
    ASSERT_TRUE(engine::decodeImage(readAll(game().writableFile(bite_eating::kPhotoFile)), dishPhoto));
    bool saved = true;
    {
        // The limit lasts only for this block, so the photo screen opened below runs without it.
        FileSizeLimit tiny(64);
        saved = bite_eating::savePhoto(*step->tableRenderTexture);
    }
    EXPECT_FALSE(saved);
    // The file was there before the failed save, so its absence now shows that the save removed
    // it.
    EXPECT_FALSE(game().fileExists(bite_eating::kPhotoFile));
    EXPECT_TRUE(game().logged("The dish photo could not be saved; this dish's is kept in memory"));

    ScreenManager::onPhoto();
    game().frames(2);
    ASSERT_EQ(game().sceneName(), "Certificate");
    // The cast gives null both for a missing node and for one that is not a sprite; the next
    // assert covers either case.
    const auto* photo = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(photo->getTexture(), nullptr);
    EXPECT_EQ(photo->getTexture()->image().rgba, dishPhoto.rgba);
}

TEST_F(DishPhotoTest, TheCameraPhotoDrawsTheRestoredDishWithTheTitleThenGoesOnATenthOfASecondLater) {
    Omelet_Level5* step = openToEat();
    ASSERT_NE(step, nullptr);
    // With the table texture and the omelet hidden, the omelet can reach the photo only through
    // the restore callback.
    step->tableRenderTexture->setVisible(false);
    step->omeletPicture->setVisible(false);  // hidden at play time; the photo shows it
    std::vector<std::string> order;
    bool went = false;
    // Restore and undo have both run when this call returns; the last callback comes later, from
    // the game clock. It writes to a local by reference, so that local must outlive the advances
    // at the end.
    bite_eating::takeCameraPhoto(
        *step, {step->plate, step->omeletPicture},
        [&] {
            order.push_back("restore");
            step->omeletPicture->setVisible(true);
        },
        [&] {
            order.push_back("undo");
            step->omeletPicture->setVisible(false);
        },
        [&] { went = true; });
    EXPECT_EQ(order, (std::vector<std::string>{"restore", "undo"}));
    EXPECT_FALSE(step->omeletPicture->isVisible());
    engine::Node* title = step->getChildByName("photoTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(title->getLocalZOrder(), 21);
    EXPECT_EQ(title->getPosition(), engine::Vec2(512 * step->scaleX, 525 * step->scaleY));

    engine::Image photo;
    ASSERT_TRUE(engine::decodeImage(readAll(game().writableFile(bite_eating::kPhotoFile)), photo));
    engine::Image screen;
    // Rendered after undo, so the screen lacks both the omelet and the title that the photo holds.
    ASSERT_TRUE(engine::renderRunningScene(screen));
    auto differs = [&](engine::Vec2 world) {
        const int x = static_cast<int>(world.x);
        // World y grows upwards while image rows start at the top: in a photo 768 high, y 100 is
        // row 667. The index built from it also reads the screen image, so both must have the same
        // size.
        const int y = photo.height - 1 - static_cast<int>(world.y);
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(photo.width) + static_cast<std::size_t>(x)) * 4;
        int distance = 0;
        // Alpha is left out. A difference of 14 in each channel sums to 42 and counts; 13 in each
        // gives 39 and does not.
        for (int c = 0; c < 3; ++c) distance += std::abs(int(photo.rgba[i + c]) - int(screen.rgba[i + c]));
        return distance > 40;
    };
    const engine::Rect titleBox = title->getBoundingBox();
    const engine::Vec2 onTitle(titleBox.minX() + titleBox.size.width * 0.2f, titleBox.minY() + titleBox.size.height * 0.2f);
    EXPECT_TRUE(differs(onTitle));  // the title is in the photo only
    const engine::Rect omelet = step->omeletPicture->getBoundingBox();
    EXPECT_TRUE(differs({omelet.minX() + omelet.size.width * 0.5f, omelet.minY() + omelet.size.height * 0.2f}));

    // The two advances bracket the tenth of a second: nothing at 0.08 s, done by 0.13 s.
    game().advance(0.08);
    EXPECT_FALSE(went);
    game().advance(0.05);
    EXPECT_TRUE(went);
}

}  // namespace
