// The tongs of every step that fries with them, one row each: the tongs hang from their
// corner, hidden and empty, the item between the arms and the arm over it where the row
// says, and a touch on them takes them with the row's value.
#include <gtest/gtest.h>

#include <string>

#include "levels/baconham/baconham_level1.h"
#include "levels/baconham/baconham_level2.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/kitchen_test.h"
#include "levels/kitchen/tongs_fry.h"

namespace {

struct TongsCase {
    const char* step;
    const kitchen::TongsRow* row;
    int heldValue;
    engine::Vec2 itemAt;
    float armDrop;
    const char* raw;
};

class TongsFryTest : public KitchenScreenTest {};

TEST_P(TongsFryTest, EachStepsTongsAreBuiltFromItsRowAndTakenWithItsValue) {
    const TongsCase cases[] = {
        {"BaconHam_Level1", &BaconHam_Level1::kTongs, 7, {75, 70}, 9, "new_bacon_fry_1.png"},
        {"BaconHam_Level2", &BaconHam_Level2::kTongs, 3, {75, 20}, 9, "bacon_ham_fry1.png"},
    };
    for (const TongsCase& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_NE(open(c.step), nullptr);
        auto* tongs = dynamic_cast<engine::Sprite*>(game().find("tongs"));
        auto* item = dynamic_cast<engine::Sprite*>(game().find("tongs/tongsItem"));
        const engine::Node* arm = game().find("tongs/tongsArm");
        ASSERT_TRUE(tongs && item && arm);
        EXPECT_EQ(tongs->getPictureName(), "bacon_chipyo1.png");
        EXPECT_EQ(tongs->getAnchorPoint(), engine::Vec2(1, 1));
        EXPECT_FLOAT_EQ(tongs->getScaleX(), baseScale());
        EXPECT_FALSE(tongs->isVisible());
        EXPECT_EQ(tongs->getTag(), 0);
        EXPECT_EQ(item->getPosition(), c.itemAt);
        EXPECT_EQ(item->getPictureName(), c.raw);
        EXPECT_FALSE(item->isVisible());
        const engine::Vec2 middle = kitchen::contentCentre(tongs);
        EXPECT_EQ(arm->getPosition(), engine::Vec2(middle.x, middle.y - c.armDrop));
        EXPECT_EQ(item->getLocalZOrder(), 2);
        EXPECT_EQ(arm->getLocalZOrder(), 2);
        EXPECT_EQ(tongs->getChildren().back().get(), arm);  // it covers the item

        kitchen::TongsFry fry;
        fry.build(*runningStep(), *c.row, {500, 500}, nullptr, nullptr);
        int held = -1;
        EXPECT_FALSE(fry.grab({600, 600}, held));
        EXPECT_TRUE(fry.grab(worldCentre(fry.tongs), held));
        EXPECT_EQ(held, c.heldValue);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TongsFryTest, kitchenScreens(), screenName);

}  // namespace
