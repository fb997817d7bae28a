/*
 * Checks text conversion between UTF-8 and UTF-16 against tables of byte strings. Well-formed text
 * must pass the validity check and survive the trip to UTF-16 and back, while ill-formed text must
 * fail both the check and the conversion. Surrogates without a partner, met on the way back, are
 * replaced rather than refused.
 */
#include "engine/jni/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct WellFormed {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf8Test, WellFormedTextBecomesUtf16AndBack) {
    const WellFormed cases[] = {
        {"empty", "", u""},
        {"ascii", "https://example.test/?a=1", u"https://example.test/?a=1"},
        {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"first after surrogates", "\xEE\x80\x80", u"\uE000"},
        {"four bytes: surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const WellFormed& c : cases) {
        SCOPED_TRACE(c.name);
        // Old text in the output exposes a conversion that appends to it or leaves it alone.
        std::u16string out = u"stale";
        EXPECT_TRUE(engine::isValidUtf8(c.utf8));
        ASSERT_TRUE(engine::utf8ToUtf16(c.utf8, out));
        EXPECT_EQ(out, c.utf16);
        EXPECT_EQ(engine::utf16ToUtf8(out), c.utf8);
    }
}

TEST(Utf8Test, IllFormedTextIsRejected) {
    // The surrogate row spells the pair D83D DE00 as two three-byte sequences, and F4 90 80 80
    // would decode to U+110000, one past the highest code point.
    const std::pair<const char*, std::string> cases[] = {
        {"lone continuation", "\x80"},
        {"overlong two bytes", "\xC0\xAF"},
        {"overlong two bytes C1", "\xC1\xBF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"overlong four bytes", "\xF0\x80\x80\xAF"},
        {"surrogate (modified UTF-8 style)", "\xED\xA0\xBD\xED\xB8\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"lead F5", "\xF5\x80\x80\x80"},
        {"byte FF", "ok\xFF"},
        {"truncated two bytes", "caf\xC3"},
        {"truncated four bytes", "\xF0\x9F\x98"},
        {"bad continuation", "a\xC3(b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::u16string out = u"stale";
        EXPECT_FALSE(engine::isValidUtf8(c.second));
        EXPECT_FALSE(engine::utf8ToUtf16(c.second, out));
        // A failed conversion must also clear the output.
        EXPECT_TRUE(out.empty());
    }
}

TEST(Utf8Test, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string(1, char16_t(0xDE00))), "\xEF\xBF\xBD");
}

}  // namespace
