// The multi-purpose popup in its social, recipe-note, quit and video-offer modes, driven by
// taps on its named buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/shell_links.h"
#include "engine/audio_engine.h"
#include "engine/sprite.h"
#include "engine/system_services.h"
#include "popups/ring_alert_extra.h"
#include "popups/shell_test.h"

namespace {

// One accepted tap adds exactly one of these entries to the sound log, so counting them tells a
// tap that was answered from one that was ignored, even when nothing else changes on screen.
constexpr const char* kClick = "effect playSound.mp3";

// Every test opens its popup over the opener that ShellTest provides and then watches two shared
// values: AlertIndexEx, the mode, and RingIndex, through which the popup tells its opener that it
// has closed.
class RingAlertExtraTest : public ShellTest {
protected:
    RingAlertExtra* open(int mode) { return RingAlertExtra::open(opener, mode); }
    // True from open() until the popup leaves the opener; the lookup goes by node name, so it
    // works for modes with and without a tag.
    bool popupOpen() const { return opener->getChildByName("RingAlertExtra") != nullptr; }
    std::string picture(const std::string& path) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(game().find(path));
        return sprite ? sprite->getPictureName() : std::string("<none>");
    }
};

// --- opening ------------------------------------------------------------------------------------

struct OpenCase {
    int mode;
    int drawOrder;
    int tag;
};

TEST_F(RingAlertExtraTest, OpenWritesTheModeAndAddsThePopupWithItsDrawOrderAndTag) {
    // Only modes 61 and 199 carry a tag of their own. The draw order follows the mode as well: 31
    // and 61 share 55, 51 and 199 share 101, and 3 lies highest at 105.
    const std::vector<OpenCase> cases = {{3, 105, engine::kNoTag},
                                         {31, 55, engine::kNoTag},
                                         {51, 101, engine::kNoTag},
                                         {61, 55, 555},
                                         {199, 101, 101}};
    // Mode 31 picks its picture from the dish step, so a step must be set before the loop reaches
    // it.
    gameState.LevelNumber = 1;  // a step's note
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.mode);
        RingAlertExtra* popup = open(c.mode);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(gameState.AlertIndexEx, c.mode);
        EXPECT_EQ(popup->getParent(), opener);
        EXPECT_EQ(popup->getLocalZOrder(), c.drawOrder);
        EXPECT_EQ(popup->getTag(), c.tag);
        const engine::Node* dim = popup->getChildByName("dimSprite");
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getOpacity(), 180);
        // Removed by hand so that the next mode opens over an opener without a popup; none of
        // these popups is closed through its buttons here.
        popup->removeFromParent();
    }
}

// --- recipe note (31) ---------------------------------------------------------------------------

struct NoteCase {
    int food;
    int step;
    const char* picture;
};

// The dish number picks the picture's name family and the step supplies its trailing number. Both
// must be in the game state before open(), since the note takes no other argument than its mode.
class RecipeNotePictureTest : public RingAlertExtraTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(RecipeNotePictureTest, ShowsTheNoteOfTheDishStep) {
    // For example dish 6 at step 5 gives "crossiant_note_5.png". The families differ in spelling
    // and letter case, so the expected names are written out in full rather than composed.
    gameState.FoodIndex = GetParam().food;
    gameState.LevelNumber = GetParam().step;
    open(RingAlertExtra::recipeNotePopup);
    EXPECT_EQ(picture("alertPanel"), "note_alert.png");
    EXPECT_EQ(picture("alertPanel/noteSprite"), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(RingAlertExtra, RecipeNotePictureTest,
                         ::testing::Values(NoteCase{1, 2, "Omelet_Note_2.png"}, NoteCase{2, 1, "BaconHam_Note_1.png"},
                                           NoteCase{3, 2, "CornFlaks_Note_2.png"}, NoteCase{4, 1, "Nachos_Note_1.png"},
                                           NoteCase{5, 1, "Juice_Note_1.png"}, NoteCase{6, 5, "crossiant_note_5.png"},
                                           NoteCase{7, 3, "egg_muffin_3.png"},
                                           // any other dish number takes the egg-muffin family
                                           NoteCase{0, 4, "egg_muffin_4.png"}, NoteCase{9, 1, "egg_muffin_1.png"}));

TEST_F(RingAlertExtraTest, RecipeNoteSignalsClosedExactlyFiveSecondsAfterItOpens) {
    gameState.FoodIndex = 1;
    gameState.LevelNumber = 1;
    open(RingAlertExtra::recipeNotePopup);
    // Taps change nothing: the note has no buttons.
    game().tap(game().find("alertPanel"));
    // The tap above has already used two frames, one after the press and one after the release, so
    // 2 + 298 = 300 frames have passed and the note is still up. The next single frame closes it.
    game().frames(298);  // 300 frames = 5.0 s since it was added
    EXPECT_EQ(gameState.RingIndex, 0);
    EXPECT_TRUE(popupOpen());
    game().frames(1);
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_FALSE(popupOpen());
    // The note leaves its mode in place when it closes, unlike the quit popup, which sets the mode
    // to 0.
    EXPECT_EQ(gameState.AlertIndexEx, RingAlertExtra::recipeNotePopup);
    EXPECT_EQ(count("sound", "effect pop_up_close.mp3"), 2);  // dropping in and leaving
}

// --- quit (51) ----------------------------------------------------------------------------------

TEST_F(RingAlertExtraTest, QuitPopupInAStepOffersCloseLeaveAndRate) {
    // The scene index chooses between two layouts of the same mode: 1 gives the step layout with
    // three buttons, 0 the title layout with two. It is read when the popup opens, so it is set
    // first.
    gameState.indexScene = 1;
    open(RingAlertExtra::quitPopup);
    EXPECT_EQ(picture("alertPanel"), "Alert_Exit.png");
    EXPECT_EQ(picture("alertPanel/quitCloseButton"), "BT_Exit_Close.png");
    EXPECT_EQ(picture("alertPanel/quitLeaveButton"), "BT_Exit_No_now.png");
    EXPECT_EQ(picture("alertPanel/quitRateButton"), "BT_Exit_Rateus.png");
    EXPECT_TRUE(game().logged("ex-init1"));
    EXPECT_TRUE(game().logged("ex-init2"));
}

TEST_F(RingAlertExtraTest, QuitPopupOnTheTitleOffersYesAndNoOnly) {
    gameState.indexScene = 0;
    open(RingAlertExtra::quitPopup);
    EXPECT_EQ(picture("alertPanel"), "Alert_Exit2.png");
    EXPECT_EQ(picture("alertPanel/quitLeaveButton"), "BT_Yes.png");
    // The title layout reuses the step layout's node names with other pictures: No is
    // quitCloseButton and Yes is quitLeaveButton. That is why one close test can serve both.
    EXPECT_EQ(picture("alertPanel/quitCloseButton"), "BT_No.png");
    EXPECT_EQ(game().find("quitRateButton"), nullptr);
}

// Close (step) and No (title): closed 0.25 s after the tap; taps in between do nothing.
class QuitCloseTest : public RingAlertExtraTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitCloseTest, SignalsClosedAQuarterSecondLater) {
    gameState.indexScene = GetParam();
    open(RingAlertExtra::quitPopup);
    game().advance(0.5);
    game().tap(game().find("quitCloseButton"));  // press, one frame, release, one frame
    EXPECT_EQ(count("sound", kClick), 1);
    // The mode is cleared by the tap itself, while RingIndex waits for the delay. An opener that
    // watches RingIndex thus hears nothing until the popup is really gone.
    EXPECT_EQ(gameState.AlertIndexEx, 0);
    EXPECT_EQ(gameState.RingIndex, 0);
    game().tap(game().find("quitLeaveButton"));  // the mode is 0 now
    EXPECT_EQ(count("sound", kClick), 1);
    // What a second answer would do depends on the layout: in a step the leave button changes the
    // scene, on the title it calls the host or ends the game. None of these may happen once
    // closing has begun.
    EXPECT_FALSE(game().hostCalled("showMoreApps"));
    EXPECT_FALSE(engine::systemServices().endRequested());
    // Counted from the frame that took the press: 1 left of the first tap, 2 for the second tap
    // and these 11 make 14, one short of the 15 that are 0.25 s at 60 frames a second.
    game().frames(11);  // the press was 14 frames ago
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(gameState.RingIndex, 0);
    game().frames(1);  // 15 frames = 0.25 s
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(gameState.AlertIndexEx, 0);
    EXPECT_EQ(game().sceneName(), "OpenerScene");
}

INSTANTIATE_TEST_SUITE_P(RingAlertExtra, QuitCloseTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& each) {
                             // Readable suffixes replace the default parameter index in the test
                             // names; they must be unique and hold only letters, digits or
                             // underscores.
                             return std::string(each.param == 0 ? "TitleNo" : "StepClose");
                         });

// Another popup's close writes 0 into the shared mode; a popup still on screen answers its own
// buttons.
TEST_F(RingAlertExtraTest, APopupAnswersItsButtonsWhateverTheSharedModeSays) {
    gameState.indexScene = 1;
    for (int mode : {RingAlertExtra::quitPopup, RingAlertExtra::videoOfferPopup}) {
        SCOPED_TRACE(mode);
        const char* close = mode == RingAlertExtra::quitPopup ? "quitCloseButton" : "videoCloseButton";
        open(mode);
        // Stands for another popup's close: the shared mode is cleared while this popup is still
        // showing its buttons.
        gameState.AlertIndexEx = 0;
        game().tap(game().find(close));
        game().advance(0.3);
        EXPECT_FALSE(popupOpen());
        EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
        // Without this reset the second pass would find the first pass's closed signal and succeed
        // even if its own popup never sent one.
        gameState.RingIndex = 0;
    }
}

// This button has no pause after a tap, in contrast to the social links: two quick taps give two
// host calls and two clicks, and the mode stays 51 because nothing is closing.
TEST_F(RingAlertExtraTest, QuitRateOpensThisGamesStorePageAndStaysOpen) {
    gameState.indexScene = 1;
    open(RingAlertExtra::quitPopup);
    game().tap(game().find("quitRateButton"));
    game().tap(game().find("quitRateButton"));
    EXPECT_EQ(count("host", std::string("showMoreApps ") + gameStoreLink), 2);
    EXPECT_EQ(count("sound", kClick), 2);
    EXPECT_EQ(gameState.AlertIndexEx, RingAlertExtra::quitPopup);
    game().advance(1);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(gameState.RingIndex, 0);
}

// Leaving from a step goes through a scene change and not through the closed signal: all sound is
// stopped, the step number returns to 0 and the dish selection replaces the opener's scene. After
// the tap only game state, logs and the scene name are read, never the opener or the popup.
TEST_F(RingAlertExtraTest, QuitNoNowLeavesForTheDishSelection) {
    gameState.indexScene = 1;
    gameState.LevelNumber = 2;
    RingAlertExtra* popup = open(RingAlertExtra::quitPopup);
    engine::audio().playEffect("fry.mp3", true);
    game().tap(game().find("quitLeaveButton"));
    EXPECT_EQ(gameState.AlertIndexEx, 0);
    EXPECT_EQ(engine::audio().stopAllCount(), 1);
    EXPECT_EQ(count("sound", kClick), 1);
    EXPECT_EQ(game().sceneName(), "LevelSelect");  // replaced at the start of the frame after the press
    EXPECT_EQ(gameState.indexScene, 1);
    EXPECT_EQ(gameState.LevelNumber, 0);
    EXPECT_EQ(gameState.RingIndex, 0);  // the popup went with the old scene
    (void)popup;
}

struct QuitYesCase {
    const char* name;
    bool interstitialReady;
    // Whether the tap itself requests the end of the application; if not, the host is left to
    // close it.
    bool ends;
    // The full list of host calls in order; an extra call or a changed order fails the comparison.
    std::vector<std::string> hostCalls;
};

class QuitYesTest : public RingAlertExtraTest, public ::testing::WithParamInterface<QuitYesCase> {};

TEST_P(QuitYesTest, EndsTheGameOrLeavesItToTheInterstitialForAWhile) {
    const QuitYesCase& c = GetParam();
    gameState.indexScene = 0;
    // This flag alone decides the path after Yes: false ends the game at once, true hands the
    // closing to the host. It is false afterwards in both cases.
    gameState.isAvail = c.interstitialReady;
    open(RingAlertExtra::quitPopup);
    game().tap(game().find("quitLeaveButton"));
    // Read after the tap has run its frames, so it lies slightly later than the press; the margins
    // of 0.05 s below leave room for that.
    const double pressed = game().time();
    EXPECT_EQ(gameState.AlertIndexEx, 0);
    EXPECT_EQ(engine::audio().stopAllCount(), 1);
    EXPECT_EQ(count("sound", kClick), 1);
    EXPECT_EQ(engine::systemServices().endRequested(), c.ends);
    EXPECT_FALSE(gameState.isAvail);
    EXPECT_EQ(game().hostCalls(), c.hostCalls);

    // The popup stays on screen; its buttons no longer answer (the app is closing).
    game().tap(game().find("quitCloseButton"));
    // Subtracting the time already spent on the second tap puts the first check 0.05 s before
    // kHostCloseSeconds, measured from the reading above. The 0.1 s that follow put the second
    // check 0.05 s after it.
    game().advance(RingAlertExtra::kHostCloseSeconds - (game().time() - pressed) - 0.05);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(gameState.RingIndex, 0);
    EXPECT_EQ(count("sound", kClick), 1);

    // A host that has not closed the app by then: the popup goes, and its opener answers again.
    game().advance(0.1);
    // The timeout only applies when the host was asked. When the end was requested, the popup
    // stays, no closed signal is sent and nothing is logged about the host.
    EXPECT_EQ(popupOpen(), c.ends);
    EXPECT_EQ(gameState.RingIndex, c.ends ? 0 : RingAlertExtra::popupClosed);
    EXPECT_EQ(game().logged("the host did not close the application"), !c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    RingAlertExtra, QuitYesTest,
    ::testing::Values(QuitYesCase{"NoInterstitialEndsAtOnce", false, true, {}},
                      QuitYesCase{"InterstitialReadyAsksTheHost", true, false,
                                  {"setValueForCheckScreen closeApp", "loadAdmob"}}),
    [](const ::testing::TestParamInfo<QuitYesCase>& each) { return std::string(each.param.name); });

// --- social links (3) ---------------------------------------------------------------------------

constexpr double kPopIn = 1.35;  // the panel's entrance takes 1.3 s

struct SocialCase {
    // The number at the end of the button's node name, so 2 means "socialButtons2".
    int button;
    std::string url;
};

class SocialLinkTest : public RingAlertExtraTest, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(SocialLinkTest, OpensItsPageAndStaysOpen) {
    open(RingAlertExtra::socialPopup);
    EXPECT_TRUE(game().soundRequested("popup_open.mp3"));
    // A tap during the entrance is dropped, so the test has to wait until the panel has arrived.
    game().advance(kPopIn);
    game().tap(game().find("socialButtons" + std::to_string(GetParam().button)));
    game().advance(0.5);
    // The whole list is compared, half a second after the tap, so a link opened twice by one tap
    // would fail too.
    EXPECT_EQ(engine::systemServices().openedUrls(), std::vector<std::string>{GetParam().url});
    EXPECT_EQ(count("sound", kClick), 1);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(gameState.RingIndex, 0);
}

// The channel link gets a subscription query appended when it is opened; the other three are
// passed on unchanged.
INSTANTIATE_TEST_SUITE_P(RingAlertExtra, SocialLinkTest,
                         ::testing::Values(SocialCase{0, facebookPageLink}, SocialCase{1, twitterPageLink},
                                           SocialCase{2, std::string(youtubeChannelLink) + "?sub_confirmation=1"},
                                           SocialCase{3, privacyPolicyLink}));

TEST_F(RingAlertExtraTest, SocialButtonsDoNothingWhileThePanelPopsIn) {
    open(RingAlertExtra::socialPopup);
    game().advance(1.0);
    game().tap(game().find("socialButtons0"));
    game().tap(game().find("socialCloseButton"));
    // The long wait shows that the early taps were discarded and not kept until the entrance
    // ended.
    game().advance(3);
    EXPECT_TRUE(engine::systemServices().openedUrls().empty());
    EXPECT_EQ(count("sound", kClick), 0);
    EXPECT_TRUE(popupOpen());
}

TEST_F(RingAlertExtraTest, SecondQuickTapOnALinkIsIgnoredUntilTouchesComeBack) {
    open(RingAlertExtra::socialPopup);
    game().advance(kPopIn);
    engine::Node* twitter = game().find("socialButtons1");
    game().tap(twitter);
    game().tap(twitter);  // 2 frames later: touches are off
    game().advance(0.5);  // 0.53 s after the first press
    EXPECT_EQ(engine::systemServices().openedUrls().size(), 1u);
    game().tap(twitter);  // 0.57 s: still off
    game().advance(0.3);  // touches came back at 0.75 s
    // This press comes about 0.9 s after the first: 0.57 s, two frames of the tap before it and
    // 0.3 s of waiting. That is past 0.75 s, so it is answered.
    game().tap(twitter);
    game().advance(0.6);
    EXPECT_EQ(engine::systemServices().openedUrls(), (std::vector<std::string>{twitterPageLink, twitterPageLink}));
    // Four taps, two clicks: a tap made while touches are off is silent as well as without effect.
    EXPECT_EQ(count("sound", kClick), 2);
}

TEST_F(RingAlertExtraTest, SocialCloseSignalsClosed1Point9SecondsAfterTheTap) {
    open(RingAlertExtra::socialPopup);
    game().advance(kPopIn);
    game().tap(game().find("socialCloseButton"));
    game().tap(game().find("socialButtons0"));  // touches are off while it closes
    // Two taps of two frames each and 1.8 s make about 1.87 s, just under the 1.9 s of closing;
    // the next 0.1 s carries it past.
    game().advance(1.8);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(gameState.RingIndex, 0);
    game().advance(0.1);
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(gameState.AlertIndexEx, RingAlertExtra::socialPopup);
    EXPECT_TRUE(engine::systemServices().openedUrls().empty());
    EXPECT_EQ(count("sound", kClick), 1);
}

// --- video offer (61) ---------------------------------------------------------------------------

TEST_F(RingAlertExtraTest, VideoButtonAsksForARewardedVideoEachTimeAndStaysOpen) {
    open(RingAlertExtra::videoOfferPopup);
    EXPECT_EQ(picture("alertPanel"), "Alert_video_ad.png");
    EXPECT_EQ(picture("alertPanel/videoButton"), "BT_video_ad.png");
    game().tap(game().find("videoButton"));
    game().tap(game().find("videoButton"));
    // Neither of the counts below may grow from this tap, and it must not dismiss the offer
    // either.
    game().tap(engine::Vec2{40, 700});  // outside every button
    EXPECT_EQ(count("host", "loadAdcolony_Reward"), 2);
    EXPECT_EQ(count("sound", kClick), 2);
    EXPECT_NE(opener->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
    EXPECT_EQ(gameState.RingIndex, 0);
}

TEST_F(RingAlertExtraTest, VideoCloseRemovesTheOfferAtOnceAndSignalsClosed) {
    open(RingAlertExtra::videoOfferPopup);
    game().tap(game().find("videoCloseButton"));
    // No time is advanced after the tap: the offer leaves within the tap's own two frames, where
    // the quit popup takes 0.25 s and the social one 1.9 s.
    EXPECT_EQ(opener->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_EQ(gameState.AlertIndexEx, RingAlertExtra::videoOfferPopup);
    EXPECT_EQ(count("sound", kClick), 1);
    EXPECT_FALSE(game().hostCalled("loadAdcolony_Reward"));
}

}  // namespace
