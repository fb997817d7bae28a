// Omelet step 5: the laid table photographed before any bite, the label's drop, bites that
// erase the table picture where the finger is, the voices by count, and Next to the photo
// screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "levels/frame/frame_test.h"
#include "levels/omelet/omelet_level5.h"
#include "screens/certificate.h"

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel pixelAt(const engine::Image& image, engine::Vec2 world) {
    const int x = static_cast<int>(world.x);
    const int y = image.height - 1 - static_cast<int>(world.y);  // rows top first
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

bool near(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

engine::Image screen() {
    engine::Image image;
    EXPECT_TRUE(engine::renderRunningScene(image));
    return image;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

engine::Vec2 centre(const engine::Node* node) { return driver::Session::centreOf(node); }

// A point at a fraction of a node's box, away from the name its placeholder picture shows.
engine::Vec2 inside(const engine::Node* node, float fx, float fy) {
    const engine::Rect box = node->getBoundingBox();
    return {box.minX() + box.size.width * fx, box.minY() + box.size.height * fy};
}

class OmeletStep5Test : public FrameTest {
protected:
    // Opens the step and returns with the scene just started (under its fade).
    Omelet_Level5* start() {
        EXPECT_TRUE(game().go("onOmeletLevel5"));
        started = game().time();
        return static_cast<Omelet_Level5*>(runningStep());
    }
    // Opens the step and plays on until the eating can begin.
    Omelet_Level5* openToEat() {
        Omelet_Level5* step = start();
        if (step) game().waitUntil([step] { return step->touchListener->isEnabled(); }, 3.0);
        return step;
    }
    double sinceStart() { return game().time() - started; }
    double started = 0;
};

class OmeletStep5Screens : public OmeletStep5Test, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        return options;
    }
};

TEST_P(OmeletStep5Screens, TheTableIsPhotographedAsItShowsBeforeTheLabelDropsAndTheInputComesOn) {
    gameState.SelectedGlass = 2;
    Omelet_Level5* step = start();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->touchListener->isEnabled());
    EXPECT_FALSE(step->windowTexture->isVisible());
    EXPECT_FALSE(step->tableRenderTexture->isVisible());
    EXPECT_EQ(step->glass->getPictureName(), "omalte_glass_2.png");
    EXPECT_EQ(step->biteStamp->getPosition(), engine::Vec2(100000, 100000));

    // 0.1 s: the window; 0.2 s: widened by the brush one step to the right.
    game().advance(0.15);
    EXPECT_TRUE(step->windowTexture->isVisible());
    EXPECT_EQ(step->omeletBrush->getPosition(), engine::Vec2(493 * step->scaleX, 209 * step->scaleY));
    game().advance(0.1);
    EXPECT_EQ(step->omeletBrush->getPosition(), engine::Vec2(512 * step->scaleX, 209 * step->scaleY));
    EXPECT_FALSE(game().fileExists(bite_eating::kPhotoFile));
    const engine::Image live = screen();  // the table as it shows, the omelet through its window

    // The frame after 0.3 s: the table picture stands in for the window, omelet and front.
    game().advance(0.1);
    EXPECT_TRUE(step->tableRenderTexture->isVisible());
    EXPECT_FALSE(step->windowTexture->isVisible() || step->omeletPicture->isVisible() ||
                 step->omeletFront->isVisible());
    ASSERT_TRUE(game().fileExists(bite_eating::kPhotoFile));
    engine::Image photo;
    ASSERT_TRUE(engine::decodeImage(readAll(game().writableFile(bite_eating::kPhotoFile)), photo));
    EXPECT_EQ(photo.width, static_cast<int>(step->visibleSize.width));
    EXPECT_EQ(photo.height, static_cast<int>(step->visibleSize.height));
    // The photo is the table as it showed: the glass and the spoon (also where they lie outside
    // the window), the omelet through the window and its front edge over it.
    const engine::Rect front = step->omeletFront->getBoundingBox();
    const std::vector<engine::Vec2> points{inside(step->glass, 0.5f, 0.9f), inside(step->spoon, 0.08f, 0.2f),
                                           inside(step->omeletBrush, 0.5f, 0.25f),
                                           {front.minX() + 4 * step->baseScale, front.midY()}};
    for (engine::Vec2 point : points)
        EXPECT_TRUE(near(pixelAt(photo, point), pixelAt(live, point), 12)) << point.x << ", " << point.y;
    // The screen does not change when the table picture takes over.
    const engine::Image after = screen();
    for (engine::Vec2 point : points) EXPECT_TRUE(near(pixelAt(after, point), pixelAt(live, point), 0));

    // The label drops onto the plate in 1.5 s; a tap before that takes no bite.
    game().advance(1.2);
    game().tapAt(centre(step->omeletBrush));
    EXPECT_EQ(step->biteCount, 0);
    ASSERT_TRUE(game().waitUntil([step] { return step->touchListener->isEnabled(); }, 1.0));
    EXPECT_NEAR(sinceStart(), 1.9, 0.06);
    const engine::Vec2 plate = step->plate->getPosition();
    EXPECT_NEAR(step->tapToEatLabel->getPositionX(), plate.x, 1e-3);
    EXPECT_NEAR(step->tapToEatLabel->getPositionY(), plate.y + 150 * step->baseScale, 1e-3);
    game().advance(0.75);
    EXPECT_NEAR(step->tapToEatLabel->getPositionY(), plate.y + 170 * step->baseScale, 1.0);
    game().advance(0.75);
    EXPECT_NEAR(step->tapToEatLabel->getPositionY(), plate.y + 130 * step->baseScale, 1.0);
    game().advance(0.8);
    EXPECT_NEAR(step->tapToEatLabel->getPositionY(), plate.y + 150 * step->baseScale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletStep5Screens,
                         ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST_F(OmeletStep5Test, ABiteErasesTheTablePictureAtTheTouchAndTheLivePlateShowsThere) {
    Omelet_Level5* step = openToEat();
    ASSERT_NE(step, nullptr);
    const std::vector<std::uint8_t> photo = readAll(game().writableFile(bite_eating::kPhotoFile));
    const engine::Rect dish = step->omeletBrush->getBoundingBox();
    const engine::Vec2 bite(dish.origin.x + dish.size.width * 0.5f, dish.origin.y + dish.size.height * 0.25f);
    const engine::Vec2 untouched(dish.origin.x + dish.size.width * 0.8f, dish.origin.y + dish.size.height * 0.5f);
    auto withoutTablePicture = [step] {
        step->tableRenderTexture->setVisible(false);
        engine::Image image = screen();
        step->tableRenderTexture->setVisible(true);
        return image;
    };
    const engine::Image plateOnly = withoutTablePicture();
    const engine::Image before = screen();
    ASSERT_FALSE(near(pixelAt(before, bite), pixelAt(plateOnly, bite), 0));  // the omelet covers the plate

    game().tapAt(bite);
    EXPECT_EQ(step->biteCount, 1);
    EXPECT_EQ(step->biteStamp->getPosition(), bite);
    const engine::Image after = screen();
    EXPECT_TRUE(near(pixelAt(after, bite), pixelAt(plateOnly, bite), 0));
    EXPECT_TRUE(near(pixelAt(after, untouched), pixelAt(before, untouched), 0));
    // Only alpha was erased: the picture keeps its colour under the bite.
    const engine::Image table = step->tableRenderTexture->newImage();
    EXPECT_EQ(pixelAt(table, bite).a, 0);
    EXPECT_FALSE(step->tapToEatLabel->isVisible());
    // The photo was taken before eating and stays as it was.
    EXPECT_EQ(readAll(game().writableFile(bite_eating::kPhotoFile)), photo);
}

TEST_F(OmeletStep5Test, VoicesFollowTheBiteCountWhenTheyPlayAndCrumbsRemoveThemselves) {
    Omelet_Level5* step = openToEat();
    ASSERT_NE(step, nullptr);
    const engine::Vec2 dish = centre(step->omeletBrush);
    const std::size_t children = step->getChildrenCount();
    std::size_t mark = effectCount();
    for (int bite = 1; bite <= 4; ++bite) {
        game().tapAt(dish + engine::Vec2(20.0f * static_cast<float>(bite), 0));
        game().advance(0.5);
    }
    EXPECT_EQ(played(mark, "eat_sound_effect.mp3"), 4);
    EXPECT_EQ(played(mark, "yummy.mp3"), 1);
    EXPECT_EQ(played(mark, "tasty.mp3"), 1);
    EXPECT_EQ(played(mark, "my_favorite-02.mp3"), 1);
    EXPECT_TRUE(game().logged("Count=4"));
    game().advance(2.0);
    EXPECT_EQ(step->getChildrenCount(), children);  // no crumbs left behind
    EXPECT_EQ(step->getChildByName("crumbs"), nullptr);

    // Two bites within 0.3 s: both voices read the count when they play.
    game().go("onOmeletLevel5");
    step = static_cast<Omelet_Level5*>(runningStep());
    ASSERT_TRUE(game().waitUntil([step] { return step->touchListener->isEnabled(); }, 3.0));
    mark = effectCount();
    game().tapAt(dish);
    ASSERT_NE(step->getChildByName("crumbs"), nullptr);
    EXPECT_EQ(step->getChildByName("crumbs")->getLocalZOrder(), 14);
    game().tapAt(dish + engine::Vec2(30, 0));
    game().advance(0.5);
    EXPECT_EQ(played(mark, "yummy.mp3"), 0);
    EXPECT_EQ(played(mark, "tasty.mp3"), 2);
}

TEST_F(OmeletStep5Test, TapsBesideTheOmeletsBoxOrUnderTheNotesTakeNoBite) {
    Omelet_Level5* step = openToEat();
    ASSERT_NE(step, nullptr);
    const engine::Rect dish = step->omeletBrush->getBoundingBox();
    const engine::Rect glass = step->glass->getBoundingBox();
    const engine::Rect spoon = step->spoon->getBoundingBox();
    // Points on the glass and the spoon that lie outside the brush's box, and one beside both.
    const engine::Vec2 onGlass(glass.midX(), glass.midY());
    const engine::Vec2 onSpoon((spoon.minX() + dish.minX()) / 2, spoon.midY());
    const engine::Vec2 beside(dish.minX() / 2, dish.midY());
    for (engine::Vec2 point : {onGlass, onSpoon, beside}) {
        ASSERT_FALSE(dish.containsPoint(point));
        game().tapAt(point);
    }
    EXPECT_EQ(step->biteCount, 0);
    EXPECT_FALSE(step->nextButton->isEnabled());

    step->notesLayer->setVisible(true);
    game().tapAt({dish.midX(), dish.midY()});
    EXPECT_EQ(step->biteCount, 0);
    step->notesLayer->setVisible(false);
    // The box's corner is outside the omelet's shape but inside the dish area.
    game().tapAt({dish.minX() + 2, dish.minY() + 2});
    EXPECT_EQ(step->biteCount, 1);
}

TEST_F(OmeletStep5Test, TheFirstBiteBringsNextWhichLeavesForThePhotoScreenShowingThePhoto) {
    Omelet_Level5* step = openToEat();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->nextButton->isVisible());
    game().tapAt(centre(step->omeletBrush));
    EXPECT_TRUE(step->nextButton->isEnabled());
    std::size_t mark = effectCount();
    game().advance(0.55);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_EQ(played(mark, "particle.mp3"), 1);
    game().advance(1.1);

    mark = effectCount();
    game().tap(step->nextButton);
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    EXPECT_FALSE(step->touchListener->isEnabled());
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Certificate"; }, 1.0));
    game().waitUntil([] { return !engine::director().isTransitioning(); }, 1.0);
    const auto* photo = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(photo->getTexture(), nullptr);
    EXPECT_EQ(photo->getPictureName(), game().writableFile(bite_eating::kPhotoFile));
}

}  // namespace
