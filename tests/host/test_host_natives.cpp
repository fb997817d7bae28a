/*
 * Checks the way from Java into the game: callNative makes the host call a native method, and its
 * effect may appear only once the next frame has run. A table pairs each native method with a step
 * that prepares the state and a probe for the effect. One test runs every row on both kinds of
 * thread, and another runs the activity's methods under a different class path. The remaining
 * tests cover what the table cannot: several calls in one frame, untouched keys in the store, and
 * calls made while no engine runs.
 */
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/host_callbacks.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "host_test.h"

using desktop_host::CallThread;
using desktop_host::HostCall;

namespace {

using HostNativesTest = HostTest;
using Calls = std::vector<HostCall>;

// Listed in the order in which loadApp takes its arguments, as the comparisons below check
// position as well as value.
const std::vector<std::string> kIdentifiers = {ADMOB_APP_ID,      ADMOB_AD_UNIT_ID_1, ADMOB_AD_UNIT_ID_2,
                                               ADMOB_AD_UNIT_ID_3, CHARTBOOST_APP_ID, CHARTBOOST_APP_SIGNATURE};

// The prepare step must leave seen false, or the check before the frame fails. A probe may use up
// what it looks at: the one for initGameViaNative takes the recorded calls, so it can report
// success only once per call.
struct Effect {
    const char* method;
    std::function<void()> prepare;
    std::function<bool()> seen;
};

// The banner flag runs against the method names: ShowBannerAd has to leave IsBannerShow false and
// HideBannerAd has to leave it true. The key expected from myCppFunction is built from
// requestVideoItemIndex, so index 1 gives "V4VC_PlayVideo1".
const Effect kEffects[] = {
    {"AvailAd", [] { gameState.isAvail = false; }, [] { return gameState.isAvail; }},
    {"NotAvailAd", [] { gameState.isAvail = true; }, [] { return !gameState.isAvail; }},
    {"ShowBannerAd", [] { gameState.IsBannerShow = true; }, [] { return !gameState.IsBannerShow; }},
    {"HideBannerAd", [] { gameState.IsBannerShow = false; }, [] { return gameState.IsBannerShow; }},
    {"myInternetMessage", [] {},
     [] {
         const auto& boxes = engine::systemServices().messageBoxes();
         // Exactly one box, so a message shown twice fails too.
         return boxes.size() == 1 && boxes[0].message.empty() && boxes[0].title == "No Ad to show";
     }},
    {"endGame", [] {}, [] { return engine::systemServices().endRequested(); }},
    {"myCppFunction", [] { gameState.requestVideoItemIndex = 1; },
     [] { return engine::store().getBool("V4VC_PlayVideo1") && engine::store().getBool("V4VC_VideoAdd"); }},
    {"initGameViaNative", [] {}, [] { return desktop_host::takeCalls() == Calls{{"loadApp", kIdentifiers}}; }},
};

// Every native method, called by the host on the frame thread or on a Java thread of its own.
class HostNativeEffectTest : public HostTest,
                             public ::testing::WithParamInterface<std::tuple<std::string, CallThread>> {};

const Effect& effectOf(const std::string& method) {
    for (const Effect& effect : kEffects) {
        if (method == effect.method) return effect;
    }
    // The names come from the same table, so a miss can only be a mistake in the tests; there is
    // no row to return a reference to.
    std::abort();
}

TEST_P(HostNativeEffectTest, TakesEffectAtTheStartOfTheNextFrame) {
    const Effect& effect = effectOf(std::get<0>(GetParam()));
    effect.prepare();
    // The call has returned by the time seen is asked, even from a Java thread of its own, so a
    // false result means the effect is waiting for the frame and not that the call is still under
    // way.
    ASSERT_TRUE(desktop_host::callNative(effect.method, std::get<1>(GetParam())));
    EXPECT_FALSE(effect.seen()) << "applied on the host's thread, outside the frame";
    nextFrame();
    EXPECT_TRUE(effect.seen());
    EXPECT_TRUE(capture_.logLines().empty());
}

std::vector<std::string> allMethods() {
    std::vector<std::string> out;
    for (const Effect& effect : kEffects) out.push_back(effect.method);
    return out;
}

// Eight methods on two kinds of thread make sixteen tests. GoogleTest requires unique names made
// of letters, digits and underscores, for example AvailAd_OnANewJavaThread.
INSTANTIATE_TEST_SUITE_P(
    NativeMethods, HostNativeEffectTest,
    ::testing::Combine(::testing::ValuesIn(allMethods()),
                       ::testing::Values(CallThread::Current, CallThread::NewJavaThread)),
    [](const ::testing::TestParamInfo<HostNativeEffectTest::ParamType>& test) {
        return std::string(std::get<0>(test.param)) +
               (std::get<1>(test.param) == CallThread::Current ? "_OnTheCallingThread" : "_OnANewJavaThread");
    });

TEST_F(HostNativesTest, ARewardUnlocksTheOfferedItemAndChangesNoOtherKey) {
    engine::KeyValueStore& store = engine::store();
    // These keys are written before the count is taken, so the later difference shows only keys
    // the reward creates: the one for item 517 and V4VC_VideoAdd, hence plus two. V4VC_PlayVideo1
    // would change if the index set by the fixture were used instead of 517.
    store.setBool("V4VC_PlayVideo516", false);
    store.setBool("V4VC_PlayVideo518", false);
    store.setBool("V4VC_PlayVideo1", false);
    store.setBool("isSound", true);
    const std::size_t keysBefore = store.size();
    gameState.requestVideoItemIndex = 517;

    ASSERT_TRUE(desktop_host::callNative("myCppFunction", CallThread::NewJavaThread));
    nextFrame();

    EXPECT_TRUE(store.getBool("V4VC_PlayVideo517"));
    EXPECT_TRUE(store.getBool("V4VC_VideoAdd"));
    EXPECT_EQ(store.size(), keysBefore + 2);
    EXPECT_FALSE(store.getBool("V4VC_PlayVideo516"));
    EXPECT_FALSE(store.getBool("V4VC_PlayVideo518"));
    EXPECT_FALSE(store.getBool("V4VC_PlayVideo1"));
    EXPECT_TRUE(store.getBool("isSound"));
}

TEST_F(HostNativesTest, TheLastInterstitialAnswerWins) {
    // Both answers wait for the same frame and are applied in the order of the calls, so the
    // second one decides. The part below gives each answer a frame of its own, the last from
    // another thread.
    ASSERT_TRUE(desktop_host::callNative("AvailAd"));
    ASSERT_TRUE(desktop_host::callNative("NotAvailAd"));
    nextFrame();
    EXPECT_FALSE(gameState.isAvail);

    ASSERT_TRUE(desktop_host::callNative("AvailAd"));
    nextFrame();
    EXPECT_TRUE(gameState.isAvail);
    ASSERT_TRUE(desktop_host::callNative("NotAvailAd", CallThread::NewJavaThread));
    nextFrame();
    EXPECT_FALSE(gameState.isAvail);
}

TEST_F(HostNativesTest, EveryReadinessCallIsAnsweredWithTheSixIdentifiersWhichAreNeverLoggedOrTraced) {
    ASSERT_TRUE(desktop_host::callNative("initGameViaNative"));
    ASSERT_TRUE(desktop_host::callNative("initGameViaNative", CallThread::NewJavaThread));
    nextFrame();
    // Two readiness calls within one frame are not merged: each gets its own loadApp.
    EXPECT_EQ(desktop_host::takeCalls(), (Calls{{"loadApp", kIdentifiers}, {"loadApp", kIdentifiers}}));
    for (const TraceCapture::Event& event : capture_.events()) {
        for (const std::string& id : kIdentifiers) EXPECT_EQ(event.text.find(id), std::string::npos) << event.text;
    }
}

TEST_F(HostNativesTest, CallsWhileNoEngineRunsAreKeptAndReachTheFirstFrameInOrder) {
    // Stops the engine that the fixture started, so the three calls below have no frame to wait
    // for and must be held until a new engine runs.
    engine::shutdownEngine();
    ASSERT_TRUE(desktop_host::callNative("AvailAd", CallThread::NewJavaThread));
    ASSERT_TRUE(desktop_host::callNative("initGameViaNative"));
    ASSERT_TRUE(desktop_host::callNative("NotAvailAd"));
    EXPECT_TRUE(capture_.logged("Host call AvailAd kept until the engine starts"));
    EXPECT_TRUE(capture_.logged("Host call initGameViaNative kept until the engine starts"));

    engine::EngineConfig config;
    config.writablePath = folder_.path();
    engine::startEngine(config);
    // Hands over the calls that were kept. Nothing may take effect yet: the empty record below
    // shows that they still wait for a frame.
    host_callbacks::engineStarted();
    // Set to true by hand, so the false after the frame proves that NotAvailAd was delivered, and
    // delivered after AvailAd.
    gameState.isAvail = true;
    EXPECT_TRUE(desktop_host::takeCalls().empty());
    nextFrame();
    EXPECT_EQ(desktop_host::takeCalls(), (Calls{{"loadApp", kIdentifiers}}));
    EXPECT_FALSE(gameState.isAvail);  // AvailAd, then NotAvailAd

    // Delivered once: a later frame sees nothing more of them.
    gameState.isAvail = true;
    nextFrame();
    EXPECT_TRUE(gameState.isAvail);
    EXPECT_TRUE(desktop_host::takeCalls().empty());
}

// JNI derives the name of a native function from the class path: a slash becomes an underscore,
// and an underscore becomes "_1". AvailAd of this class is therefore
// Java_desktop_1host_variant_1pkg_App_1Activity_AvailAd, and without the escape the VM would not
// find it by name.
TEST_F(HostNativesTest, NativeNamesFollowTheClassPathWithUnderscoresEscaped) {
    gameState.AppActivityClassName = HOST_VARIANT_ACTIVITY;  // "desktop_host/variant_pkg/App_Activity"
    for (const Effect& effect : kEffects) {
        if (std::string(effect.method) == "endGame") continue;  // not an activity method
        SCOPED_TRACE(effect.method);
        effect.prepare();
        ASSERT_TRUE(desktop_host::callNative(effect.method));
        // A frame for each method, so every probe sees the effect of its own call before the next
        // row prepares the state anew.
        nextFrame();
        EXPECT_TRUE(effect.seen());
    }
    EXPECT_TRUE(capture_.logLines().empty());

    // A native method the game does not provide fails in Java, so the calls above were bound.
    gameState.AppActivityClassName = "desktophost/variants/StrippedActivity";
    EXPECT_FALSE(desktop_host::callNative("AvailAd"));
}

}  // namespace
