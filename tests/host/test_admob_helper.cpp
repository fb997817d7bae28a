/*
 * Calls each AdmobHelper operation from C++ and compares it with what the Java side recorded and
 * with what was logged or traced. The record is read with takeCalls, which also empties it, so a
 * check covers just the calls made since the previous take. The Java class that receives a call
 * comes from the class-path globals in gameState. Tests repoint these to variant classes that lack
 * a method or throw, and HostTest puts them back afterwards.
 */
#include "app/admob_helper.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host_test.h"

using desktop_host::HostCall;

namespace {

using AdmobHelperTest = HostTest;
using Calls = std::vector<HostCall>;

TEST_F(AdmobHelperTest, EveryOperationCallsItsJavaMethodWithItsArguments) {
    struct Case {
        std::function<void()> call;
        HostCall expected;
    };
    // The Java name differs from the C++ one in two rows: loadChartBoost reaches loadChartboost
    // and isInternetConnected reaches isConnected. The order of the rows matters, because the
    // trace checks after the loop pick them by index.
    const Case cases[] = {
        {[] { AdmobHelper::hideAd(); }, {"hideAd", {}}},
        {[] { AdmobHelper::showAd(); }, {"showAd", {}}},
        {[] { AdmobHelper::isAvailAd(); }, {"isAvailAd", {}}},
        {[] { AdmobHelper::loadAdmob(); }, {"loadAdmob", {}}},
        {[] { AdmobHelper::loadChartBoost(); }, {"loadChartboost", {}}},
        {[] { AdmobHelper::setValueForCheckScreen("closeApp"); }, {"setValueForCheckScreen", {"closeApp"}}},
        {[] { AdmobHelper::showMoreApps("https://store.example.test/dev?id=7&x=%20"); },
         {"showMoreApps", {"https://store.example.test/dev?id=7&x=%20"}}},
        {[] { AdmobHelper::loadApp("a1", "u1", "u2", "u3", "c1", "s1"); },
         {"loadApp", {"a1", "u1", "u2", "u3", "c1", "s1"}}},
        {[] { AdmobHelper::SaveImageAndroidJNI(); }, {"SaveImageAndroidJNI", {}}},
        {[] { AdmobHelper::ShareImageJNI(); }, {"ShareImageJNI", {}}},
        {[] { AdmobHelper::loadAdcolony_Reward(); }, {"loadAdcolony_Reward", {}}},
        {[] { AdmobHelper::isInternetConnected(); }, {"isConnected", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.method);
        c.call();
        // Equality with a one-element list also rejects a second, unwanted call, and taking the
        // record leaves it empty for the next row.
        EXPECT_EQ(desktop_host::takeCalls(), Calls{c.expected});
    }
    EXPECT_TRUE(capture_.logLines().empty());
    // The requests are traced, without the identifiers of loadApp.
    const std::vector<std::string> traced = capture_.texts("host");
    // One trace for each of the twelve rows, in table order, so a new row changes this count and,
    // if put in early, the indexes below. Index 7 must be exactly "loadApp": any argument in the
    // trace would break the equality.
    ASSERT_EQ(traced.size(), 12u);
    EXPECT_EQ(traced[4], "loadChartboost");
    EXPECT_EQ(traced[6], "showMoreApps https://store.example.test/dev?id=7&x=%20");
    EXPECT_EQ(traced[7], "loadApp");
}

TEST_F(AdmobHelperTest, ConnectivityIsTrueOnlyWhenTheHostAnswersTrue) {
    desktop_host::setOnline(true);
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    desktop_host::setOnline(false);
    EXPECT_FALSE(AdmobHelper::isInternetConnected());

    // The host is set online first, so the two false results below can come only from the failed
    // lookup and not from its answer.
    desktop_host::setOnline(true);
    gameState.InternetClassName = "desktophost/variants/StrippedActivity";  // a class without isConnected
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    gameState.InternetClassName = "desktophost/variants/NoConnectivity";  // no such class
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    EXPECT_TRUE(capture_.logLines().empty());
}

TEST_F(AdmobHelperTest, AMissingMethodOrClassSkipsTheCallSilentlyAndLaterCallsStillWork) {
    // JNI finds a static method by name and signature together, so a method of the right name with
    // other parameters counts as missing. A failed lookup raises a Java exception; hideAd comes
    // last to show that none was left pending to disturb later calls.
    gameState.AppActivityClassName = "desktophost/variants/StrippedActivity";
    AdmobHelper::showMoreApps("https://store.example.test/dev");  // only without a parameter there
    AdmobHelper::loadApp("a1", "u1", "u2", "u3", "c1", "s1");      // only with one parameter there
    AdmobHelper::ShareImageJNI();                                 // absent
    AdmobHelper::hideAd();
    EXPECT_EQ(desktop_host::takeCalls(), (Calls{{"hideAd", {}}}));

    gameState.AppActivityClassName = "desktophost/variants/NoSuchActivity";
    AdmobHelper::showAd();
    AdmobHelper::showMoreApps("https://store.example.test/dev");
    EXPECT_TRUE(desktop_host::takeCalls().empty());
    EXPECT_TRUE(capture_.logLines().empty());
}

TEST_F(AdmobHelperTest, AnExceptionThrownByTheHostIsClearedAndLogged) {
    gameState.AppActivityClassName = "desktophost/variants/StrippedActivity";
    // The variant's loadAdmob throws. The showAd after it must still get through, and it is the
    // only call recorded.
    AdmobHelper::loadAdmob();
    EXPECT_TRUE(capture_.logged("Java method loadAdmob threw"));
    AdmobHelper::showAd();
    EXPECT_EQ(desktop_host::takeCalls(), (Calls{{"showAd", {}}}));
}

TEST_F(AdmobHelperTest, TextThatIsNotUtf8IsNotSentAndTheSkipIsLoggedWithoutTheText) {
    // The byte FF never occurs in UTF-8. C0 AF would decode to 2F, which has to be written as one
    // byte. ED A0 BD ED B8 80 spells the surrogates D83D and DE00 separately, where UTF-8 writes
    // U+1F600 as F0 9F 98 80; the last text is that form without its final byte.
    const std::string bad[] = {
        "https://store.example.test/\xFF",
        "https://store.example.test/\xC0\xAF",                  // overlong '/'
        "https://store.example.test/\xED\xA0\xBD\xED\xB8\x80",  // a surrogate pair as modified UTF-8 writes it
        "https://store.example.test/\xF0\x9F\x98",              // cut short
    };
    for (const std::string& text : bad) {
        capture_.clear();
        AdmobHelper::showMoreApps(text);
        AdmobHelper::setValueForCheckScreen(text);
        EXPECT_TRUE(desktop_host::takeCalls().empty());
        // Two lines for each text, one from each call above and in that order. This holds because
        // the capture is cleared at the top of the loop.
        ASSERT_EQ(capture_.logLines().size(), 2u);
        EXPECT_NE(capture_.logLines()[0].find("showMoreApps"), std::string::npos);
        EXPECT_NE(capture_.logLines()[1].find("setValueForCheckScreen"), std::string::npos);
        for (const std::string& line : capture_.logLines()) EXPECT_EQ(line.find("example.test"), std::string::npos);
    }
}

TEST_F(AdmobHelperTest, TextBeyondAsciiArrivesInJavaUnchanged) {
    // Characters of two, three and four bytes. JNI's own modified UTF-8 has no four-byte form, so
    // the last one arrives intact only if the text is converted on the way to Java.
    const std::string text = "https://store.example.test/caf\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x98\x80";
    AdmobHelper::showMoreApps(text);
    EXPECT_EQ(desktop_host::takeCalls(), (Calls{{"showMoreApps", {text}}}));
}

TEST_F(AdmobHelperTest, StoreLinksOver2KiBAreSkippedAndLoggedWithoutTheirQuery) {
    const std::string page = "https://store.example.test/dev";
    // Builds a link of exactly the given length in bytes. The fixed start takes 34 bytes, so 2048
    // adds 2014 times 'q'; a length below 34 would wrap around in the unsigned subtraction.
    auto withQueryOf = [&](std::size_t length) {
        const std::string start = page + "?id=";
        return start + std::string(length - start.size(), 'q');
    };
    const std::string longestTaken = withQueryOf(2048);
    AdmobHelper::showMoreApps(longestTaken);
    EXPECT_EQ(desktop_host::takeCalls(), (Calls{{"showMoreApps", {longestTaken}}}));
    EXPECT_TRUE(capture_.logLines().empty());

    struct Case {
        std::string link;
        std::string logged;  // what the log shows of it
    };
    const std::string longPath = page + "/" + std::string(100 * 1024, 'p');
    // The first link is one byte over the limit. With a query, the log shows the link up to the
    // '?'; without one, the path itself is cut to 2048 bytes and "..." is added.
    const Case skipped[] = {
        {withQueryOf(2049), page},
        {withQueryOf(100 * 1024) + "#fragment", page},
        {longPath, longPath.substr(0, 2048) + "..."},
    };
    for (const Case& c : skipped) {
        capture_.clear();
        AdmobHelper::showMoreApps(c.link);
        EXPECT_TRUE(desktop_host::takeCalls().empty());
        EXPECT_TRUE(capture_.texts("host").empty());
        ASSERT_EQ(capture_.logLines().size(), 1u);
        const std::string& line = capture_.logLines()[0];
        EXPECT_NE(line.find("Store link of " + std::to_string(c.link.size()) + " bytes skipped"), std::string::npos);
        // Compares the very end of the line, so a query or fragment logged after the page would
        // fail. For the 30-byte page it looks at the last 32 characters, the two extra being ": ".
        EXPECT_EQ(line.substr(line.size() - c.logged.size() - 2), ": " + c.logged);
    }
}

// Java threads alive in the main thread group, which attached threads join.
int liveJavaThreads() {
    // activeCount counts the thread group of whichever thread asks, so the numbers from the main
    // thread and from an attached one compare only because both belong to the same group.
    JNIEnv* env = engine::jni::currentEnv();
    engine::jni::LocalRef<jclass> cls(env, env->FindClass("java/lang/Thread"));
    const jmethodID id = env->GetStaticMethodID(cls.get(), "activeCount", "()I");
    return env->CallStaticIntMethod(cls.get(), id);
}

TEST_F(AdmobHelperTest, AThreadUnknownToTheVmIsAttachedForTheCallAndDetachedWhenItEnds) {
    const int threadsBefore = liveJavaThreads();
    int threadsDuring = 0;
    // The count is taken inside the thread, while its attachment lasts. Two calls raise it by just
    // one, so the second call uses the attachment of the first.
    std::thread caller([&] {
        AdmobHelper::hideAd();
        AdmobHelper::showMoreApps("https://store.example.test/dev");
        threadsDuring = liveJavaThreads();
    });
    caller.join();
    EXPECT_EQ(desktop_host::takeCalls(), (Calls{{"hideAd", {}}, {"showMoreApps", {"https://store.example.test/dev"}}}));
    EXPECT_EQ(threadsDuring, threadsBefore + 1);
    EXPECT_EQ(liveJavaThreads(), threadsBefore);  // one left attached would also keep the VM from ending
}

}  // namespace
