// The desktop host answering on its own, as a device's host does, under the answers a test
// chooses; and what it records: a call counts only when its Java method was found and ran.
#include <memory>
#include <string>
#include <vector>

#include "app/admob_helper.h"
#include "engine/event_dispatcher.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "host_test.h"
#include "tools/driver/session.h"

namespace {

using DeviceHostTest = HostTest;

// Chooses the interstitial answer alone; the other fields keep their defaults, as setAnswers takes
// a whole set.
desktop_host::Answers interstitial(bool ready) {
    desktop_host::Answers answers;
    answers.interstitialReady = ready;
    return answers;
}

// The two flags are independent, so a test can also ask for a video that is marked watched but is
// not ready.
desktop_host::Answers video(bool ready, bool watched) {
    desktop_host::Answers answers;
    answers.videoReady = ready;
    answers.videoWatched = watched;
    return answers;
}

TEST_F(DeviceHostTest, TheInterstitialQueryIsAnsweredForTheNextFrame) {
    for (bool ready : {true, false, true}) {
        SCOPED_TRACE(ready);
        desktop_host::setAnswers(interstitial(ready));
        // Starts from the opposite value, so the check before the frame catches an answer applied
        // too early and the check after it catches one that never came. The sequence true, false,
        // true makes the flag change in both directions.
        gameState.isAvail = !ready;
        AdmobHelper::isAvailAd();
        EXPECT_EQ(gameState.isAvail, !ready) << "applied outside the frame";
        nextFrame();
        EXPECT_EQ(gameState.isAvail, ready);
    }
}

TEST_F(DeviceHostTest, OnlyACallWhoseJavaMethodRanIsRecorded) {
    gameState.AppActivityClassName = "desktophost/variants/StrippedActivity";  // no ShareImageJNI, no isAvailAd
    AdmobHelper::ShareImageJNI();
    AdmobHelper::isAvailAd();
    AdmobHelper::hideAd();
    // The trace is written for the request itself, even when no Java method is found, so it lists
    // all three names. Only the host's own record tells which of them ran.
    EXPECT_EQ(capture_.texts("host"), (std::vector<std::string>{"ShareImageJNI", "isAvailAd", "hideAd"}));
    EXPECT_FALSE(desktop_host::wasCalled("ShareImageJNI"));
    EXPECT_FALSE(desktop_host::wasCalled("isAvailAd"));
    EXPECT_TRUE(desktop_host::wasCalled("hideAd"));
    desktop_host::takeCalls();
    EXPECT_TRUE(desktop_host::wasCalled("hideAd"));  // taking the calls does not forget them
}

TEST_F(DeviceHostTest, AMethodTheHostLacksDoesNothingUntilItsAnswersAreSetAgain) {
    // Both answers are made positive before the methods are taken away, so the false results below
    // come from the missing methods and not from the defaults.
    desktop_host::setAnswer(desktop_host::Answer::Online, true);
    desktop_host::setAnswer(desktop_host::Answer::InterstitialReady, true);
    desktop_host::lackMethod("isConnected");
    desktop_host::lackMethod("isAvailAd");
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    AdmobHelper::isAvailAd();
    AdmobHelper::hideAd();
    nextFrame();
    EXPECT_FALSE(gameState.isAvail) << "a host without isAvailAd answered it";
    EXPECT_FALSE(desktop_host::wasCalled("isAvailAd"));
    EXPECT_FALSE(desktop_host::wasCalled("isConnected"));
    EXPECT_TRUE(desktop_host::wasCalled("hideAd"));

    // The same positive answers as before, now given as a whole set: setAnswers also brings back
    // the methods removed with lackMethod.
    desktop_host::Answers answers;
    answers.online = true;
    answers.interstitialReady = true;
    desktop_host::setAnswers(answers);
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    AdmobHelper::isAvailAd();
    nextFrame();
    EXPECT_TRUE(gameState.isAvail);
}

TEST_F(DeviceHostTest, TheHostClosesTheAppAfterTheQuitInterstitialOnlyWhenSetTo) {
    for (bool closes : {false, true}) {
        SCOPED_TRACE(closes);
        desktop_host::Answers answers;
        answers.interstitialReady = true;
        answers.closesApp = closes;
        desktop_host::setAnswers(answers);
        AdmobHelper::loadAdmob();  // no "closeApp" before it: the host only shows the interstitial
        EXPECT_FALSE(desktop_host::takeAppClosed());
        // The value has to be sent before loadAdmob to make the host treat it as the quit
        // interstitial. In the second round the first loadAdmob must again close nothing, so the
        // value sent in the first round must not carry over.
        AdmobHelper::setValueForCheckScreen("closeApp");
        AdmobHelper::loadAdmob();
        EXPECT_EQ(desktop_host::takeAppClosed(), closes);
        EXPECT_FALSE(desktop_host::takeAppClosed()) << "a take forgets it";
    }
}

// The whole game: the dish selection's video offer, answered by the host.
class VideoOfferTest : public ::testing::Test {
protected:
    // Does not build on HostTest: the driver session brings up the game itself. The steps depend
    // on each other, since the offer is opened from the dish selection, and a failed one ends the
    // setup before a test presses a button that is not there.
    void SetUp() override {
        ASSERT_NE(engine::jni::javaVm(), nullptr) << "the Java VM did not start";
        resetGameState();
        session = std::make_unique<driver::Session>();
        ASSERT_TRUE(session->go("onLevelSelect"));
        ASSERT_TRUE(session->go("offerVideo517"));  // the locked juice dish
        ASSERT_TRUE(session->isShown("videoButton"));
    }
    void TearDown() override {
        // The session is destroyed before the answers and the game state are reset, so no running
        // game sees them change.
        session.reset();
        desktop_host::setAnswers({});
        resetGameState();
    }

    // A finger comes down on the video button: the popup asks the host at once.
    void pressVideoButton() {
        // The dispatcher takes view coordinates, hence the conversion from world ones. The touch
        // is only queued here, and the single frame below delivers it. No end is queued, because
        // the press alone has to start the request.
        engine::director().eventDispatcher().queueTouchBegan(
            0, session->worldToView(driver::Session::centreOf(session->find("videoButton"))));
        session->frames(1);
    }
    bool unlocked() const { return engine::store().getBool("V4VC_PlayVideo517"); }
    std::size_t messageBoxes() const { return engine::systemServices().messageBoxes().size(); }

    std::unique_ptr<driver::Session> session;
};

TEST_F(VideoOfferTest, AWatchedVideoIsRewardedAndUnlocksOnTheNextFrame) {
    desktop_host::setAnswers(video(true, true));
    pressVideoButton();
    EXPECT_TRUE(desktop_host::wasCalled("loadAdcolony_Reward"));
    // The host has already answered during the frame of the press, but the reward waits for the
    // next frame like any other host answer. Unlocking here would mean it was applied too early.
    EXPECT_FALSE(unlocked());
    session->frames(1);
    EXPECT_TRUE(unlocked());
    EXPECT_TRUE(engine::store().getBool("V4VC_VideoAdd"));
    // Another dish's key stays unset: the reward goes to the offered item, 517.
    EXPECT_FALSE(engine::store().getBool("V4VC_PlayVideo515"));
    EXPECT_EQ(messageBoxes(), 0u);
}

TEST_F(VideoOfferTest, AVideoLeftUnwatchedOrMissingUnlocksNothing) {
    desktop_host::setAnswers(video(true, false));
    pressVideoButton();
    // A reward would need one frame after the press, so two are enough to show that none is
    // coming. A video that was shown but not watched brings no message either.
    session->frames(2);
    EXPECT_FALSE(unlocked());
    EXPECT_EQ(messageBoxes(), 0u);

    // Marked as watched but not ready: with no video to show, the watched flag must not earn a
    // reward, and the player gets a message instead.
    desktop_host::setAnswers(video(false, true));
    session->frames(30);  // touches come back to the popup
    pressVideoButton();
    session->frames(1);
    EXPECT_FALSE(unlocked());
    ASSERT_EQ(messageBoxes(), 1u);
    EXPECT_EQ(engine::systemServices().messageBoxes()[0].title, "No Ad to show");
}

}  // namespace
