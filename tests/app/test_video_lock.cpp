// Video-locked things: the item numbers, the offer on a tap, the host's reward and the poll
// that unlocks, on a small screen with two locked dish buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "app/video_lock.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "support/game_test.h"
#include "tools/driver/registry.h"

namespace {

using video_lock::LockedList;

// Tags repeat between lists, so the number depends on both values: tag 102 gives item 1 among the
// fruit toppings but 15 among the omelet plates, and 302 gives 10 as a meat topping but 23 as a
// spoon. The rows expecting 0 pin down tags that must stay free.
TEST(VideoLock, ItemNumbersFollowFromTheListAndTag) {
    const struct {
        LockedList list;
        int tag;
        int item;  // 0: not locked there
    } table[] = {
        {LockedList::FruitToppings, 102, 1},     {LockedList::FruitToppings, 108, 4},
        {LockedList::FruitToppings, 110, 0},     {LockedList::FruitToppings, 103, 0},
        {LockedList::FruitToppings, 101, 0},     {LockedList::VegetableToppings, 204, 6},
        {LockedList::VegetableToppings, 210, 9}, {LockedList::MeatToppings, 302, 10},
        {LockedList::MeatToppings, 310, 14},     {LockedList::OmeletPlates, 102, 15},
        {LockedList::OmeletPlates, 108, 18},     {LockedList::OmeletGlasses, 208, 22},
        {LockedList::OmeletSpoons, 302, 23},     {LockedList::OmeletSpoons, 306, 25},
        {LockedList::OmeletSpoons, 308, 0},      {LockedList::EggMoulds, 2, 31},
        {LockedList::EggMoulds, 6, 33},          {LockedList::EggMoulds, 1, 0},
        {LockedList::Straws, 8, 54},             {LockedList::Fruits, 2, 61},
        {LockedList::Fruits, 8, 64},             {LockedList::CroissantPlates, 104, 502},
        {LockedList::CroissantSauces, 208, 508}, {LockedList::Dishes, 21, 515},
        {LockedList::Dishes, 31, 516},           {LockedList::Dishes, 41, 0},
        {LockedList::Dishes, 51, 517},           {LockedList::Dishes, 61, 518},
        {LockedList::Dishes, 71, 0},             {LockedList::Dishes, 1, 0},
    };
    for (const auto& row : table) {
        // The streamed list and tag tell the rows apart, since a failure in any of them reports
        // the same source line.
        EXPECT_EQ(video_lock::videoItemNumber(row.list, row.tag), row.item)
            << "list " << static_cast<int>(row.list) << " tag " << row.tag;
    }
}

// A screen with the locked bacon-and-ham (21) and juice (51) buttons, applying the protocol
// as the dish selection does.
class VideoLockTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto scene = engine::Scene::create();
        scene->setName("LockScreen");
        auto layer = engine::Layer::create();
        layer->setName("lockScreen");
        scene->addChild(layer);
        // A plain pointer without ownership: the local handles end with SetUp, and from then on
        // the running scene keeps the layer, its menu and the badges alive.
        screen = layer.get();

        auto menu = engine::Menu::create();
        menu->setPosition(0, 0);
        layer->addChild(menu, 10);
        // The local menu hides the field of the same name. The field has to be set before addDish,
        // which adds its button through it.
        this->menu = menu.get();
        // Tag 21 is item 515 and tag 51 is item 517, so adding them in this order keeps the badge
        // list ascending.
        addDish(21, "BT_Level_2.png", {300, 384});
        addDish(51, "BT_Level_5.png", {724, 384});

        touchStatus = [this](bool on) { this->menu->setEnabled(on); };
        layer->schedule(
            [this](float) {
                // 20 is the signal that the popup was closed. Resetting it to 0 handles each
                // closing once; left at 20, it would switch the menu back on every frame, even
                // under a later offer.
                if (gameState.RingIndex == 20) {
                    gameState.RingIndex = 0;
                    touchStatus(true);
                }
                video_lock::videoUnlockPoll(screen, badges, touchStatus);
            },
            "checkSchedule");
        ScreenManager::goToScene(scene);
        // The scene replacement takes effect on the next frame, so the name can only be checked
        // after one.
        game().frames(1);
        ASSERT_EQ(game().sceneName(), "LockScreen");
    }

    void addDish(int tag, const char* picture, engine::Vec2 at) {
        auto button = engine::MenuItemImage::create(picture, picture, [this](engine::Node* sender) {
            const int t = sender->getTag();
            // A true result means the offer went up instead, so the tap does not count as a
            // choice. The item number is worked out from the sender's tag at tap time, which is
            // why the tag may be set after the button is created.
            if (!video_lock::offerVideoIfLocked(screen, video_lock::videoItemNumber(LockedList::Dishes, t), t,
                                                touchStatus))
                chosen.push_back(t);
        });
        button->setTag(tag);
        button->setName("dishButton" + std::to_string(tag));
        button->setPosition(at.x, at.y);
        button->setScale(0.5f);
        menu->addItem(button);
        const int item = video_lock::videoItemNumber(LockedList::Dishes, tag);
        auto badge = video_lock::createBadge(item, video_lock::kDishBadgePicture);
        const engine::Size size = button->getContentSize();
        // The position is in the button's own unscaled coordinates. Its scale of 0.5 applies to
        // the badge as well, so the 80 units from the centre come out as 40 on the screen.
        badge->setPosition(size.width / 2, size.height / 2 - 80);
        button->addChild(badge);
        badges.push_back({item, badge.get()});
    }

    // A number with no badge in the list also reads as hidden, so a check for false only means
    // something for 515 and 517.
    bool badgeShown(int item) const {
        for (const video_lock::LockedBadge& locked : badges) {
            if (locked.videoItemNumber == item) return locked.badge->isVisible();
        }
        return false;
    }

    // Null while no offer is up.
    engine::Node* offer() const { return screen->getChildByTag(555); }

    // Takes the size of the key log noted before an action and returns only the writes made after
    // it, in order.
    std::vector<std::string> keyWritesSince(std::size_t from) const {
        const std::vector<std::string> all = game().texts("key");
        return {all.begin() + static_cast<long>(from), all.end()};
    }

    // This const overload serves const helpers such as keyWritesSince. Declaring it hides the
    // inherited game(), which the using declaration below brings back.
    const driver::Session& game() const { return *session; }
    using GameTest::game;

    engine::Layer* screen = nullptr;
    engine::Menu* menu = nullptr;
    std::vector<video_lock::LockedBadge> badges;  // ascending item numbers
    video_lock::TouchSwitch touchStatus;
    std::vector<int> chosen;
};

TEST_F(VideoLockTest, ALockedDishOffersTheVideoAndTheRewardUnlocksItThroughThePoll) {
    EXPECT_TRUE(game().isShown("dishButton51/videoLock"));

    game().tap(game().find("dishButton51"));
    EXPECT_TRUE(game().logged("Tag=51"));
    EXPECT_EQ(gameState.requestVideoItemIndex, 517);
    EXPECT_EQ(gameState.AlertIndexEx, 61);
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(offer()->getLocalZOrder(), 55);
    // With the menu off, a tap cannot reach the dishes underneath while the offer is up.
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_TRUE(chosen.empty());

    game().tap(game().find("videoButton"));
    EXPECT_TRUE(game().hostCalled("loadAdcolony_Reward"));
    ASSERT_NE(offer(), nullptr);  // the offer waits for the host

    // The host calls on its own thread: the reward lands at the start of the next frame, and
    // that frame's poll unlocks.
    const std::size_t keysBefore = game().texts("key").size();
    // Calling the native function directly runs no frame, so the next line can still see the item
    // locked.
    driver::hostNativeCalls().at("myCppFunction")();
    EXPECT_FALSE(engine::store().getBool("V4VC_PlayVideo517"));
    game().frames(1);
    // Comparing the whole list checks the order too, and that the unlock wrote no other key.
    EXPECT_EQ(keyWritesSince(keysBefore), (std::vector<std::string>{"V4VC_PlayVideo517=true", "V4VC_VideoAdd=true"}));
    EXPECT_FALSE(badgeShown(517));
    EXPECT_TRUE(badgeShown(515));
    EXPECT_EQ(offer(), nullptr);
    EXPECT_TRUE(menu->isEnabled());

    // The same button now takes the other branch: item 517 is unlocked, no offer is made and the
    // callback records 51.
    game().tap(game().find("dishButton51"));
    EXPECT_EQ(chosen, std::vector<int>{51});
    EXPECT_EQ(offer(), nullptr);
    // A screen built later in the run shows the dish without a badge.
    EXPECT_FALSE(video_lock::createBadge(517, video_lock::kDishBadgePicture)->isVisible());
}

// Closing an offer leaves requestVideoItemIndex as it was, and the next offer overwrites it. After
// 517 and then 515 the reward therefore goes to 515, and 517 stays locked.
TEST_F(VideoLockTest, AClosedOfferKeepsTheLockAndALateRewardUnlocksTheLastItemOffered) {
    game().tap(game().find("dishButton51"));
    game().tap(game().find("videoCloseButton"));
    EXPECT_EQ(offer(), nullptr);
    EXPECT_TRUE(menu->isEnabled());  // back through the popup-closed signal
    EXPECT_TRUE(badgeShown(517));

    game().tap(game().find("dishButton21"));
    EXPECT_EQ(gameState.requestVideoItemIndex, 515);
    game().tap(game().find("videoCloseButton"));
    EXPECT_TRUE(menu->isEnabled());

    // The checks follow without a frames() call, unlike after the direct native call in the test
    // above, because the reward and the poll have already run when host() returns.
    game().host("myCppFunction");  // the reward of the video the player left playing
    EXPECT_TRUE(engine::store().getBool("V4VC_PlayVideo515"));
    EXPECT_FALSE(engine::store().getBool("V4VC_PlayVideo517"));
    EXPECT_FALSE(badgeShown(515));
    EXPECT_TRUE(badgeShown(517));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(VideoLockTest, TheEggMouldBoardWritesNoTagLine) {
    // Calls the offer directly, as neither button here stands for an egg mould: tag 4 is item 32.
    // Skip drops only the log line; the item is still requested and the offer still shown.
    EXPECT_TRUE(video_lock::offerVideoIfLocked(screen, 32, 4, touchStatus, video_lock::TagLog::Skip));
    EXPECT_FALSE(game().logged("Tag="));
    EXPECT_EQ(gameState.requestVideoItemIndex, 32);
    EXPECT_NE(offer(), nullptr);
}

}  // namespace
