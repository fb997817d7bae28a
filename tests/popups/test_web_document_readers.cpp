// The readers of the web service's documents: what they take from a well-formed document, and
// that every other text counts as an absent document.
#include "popups/web_document_readers.h"

#include <gtest/gtest.h>

#include <string>

namespace web_documents {
namespace {

// Builds one banner element. The values are inserted as they are, without JSON escaping, so they
// must not contain quotes or backslashes. The portrait member is there only to be ignored by the
// reader.
std::string poster(const std::string& picture, const std::string& link) {
    return R"({"bannerlandscape":")" + picture + R"(","bannerportrait":"p.png","ituneslink":")" + link + R"("})";
}

// Gives arrays within arrays and nothing else: depth 2 is "[[]]". Inside a document the top-level
// object adds one more level.
std::string nested(unsigned depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(WebDocumentReaders, BannerListOfTheSlotInIndexOrderOtherMembersIgnored) {
    const std::string text = R"({"banner1":[)" + poster("one.png", "https://s/1") + R"(],"banner3":[)" +
                             poster("a.png", "https://s/a") + "," + poster("b.png", "market://details?id=b") +
                             R"(],"extra":{"deep":[1,2,{"x":null}]}})";
    // Slot 3 selects the member "banner3". The first slot holds a different picture, so reading
    // the wrong list would show, and the "extra" member must parse but has no influence.
    const auto entries = readBannerDocument(text, 3);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].pictureAddress, "a.png");
    EXPECT_EQ((*entries)[1].pictureAddress, "b.png");
    EXPECT_EQ((*entries)[1].storeLink, "market://details?id=b");

    // An empty list is a valid answer and differs from an absent document: the optional has a
    // value and the vector in it is empty.
    const auto empty = readBannerDocument(R"({"banner2":[]})", 2);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(WebDocumentReaders, AnythingButTheExpectedShapeIsAnAbsentDocument) {
    // A valid element, used so that a case built around it fails only for the reason it names. In
    // the case with a bad element after it, the good one is lost too: a document is taken whole or
    // not at all.
    const std::string good = poster("a.png", "https://s/a");
    const struct {
        const char* why;
        // A std::string keeps its length, so the NUL case really passes on the bytes after the
        // zero. A reader that stopped at the zero would see a complete document there and wrongly
        // accept it.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"under three bytes", "{}"},
        {"not JSON", "<html>busy</html>"},
        {"cut off", R"({"banner1":[)" + good},
        {"trailing text", R"({"banner1":[]} x)"},
        {"top level not an object", "[" + good + "]"},
        {"slot member missing", R"({"banner2":[)" + good + "]}"},
        {"slot member not an array", R"({"banner1":)" + good + "}"},
        {"element not an object", R"({"banner1":["a.png"]})"},
        {"picture not a string", R"({"banner1":[{"bannerlandscape":7,"ituneslink":"https://s"}]})"},
        {"link missing", R"({"banner1":[{"bannerlandscape":"a.png"}]})"},
        {"link null", R"({"banner1":[{"bannerlandscape":"a.png","ituneslink":null}]})"},
        {"bad element after a good one", R"({"banner1":[)" + good + R"(,{"ituneslink":1}]})"},
        {"text not UTF-8", "{\"banner1\":[{\"bannerlandscape\":\"a\xC3\",\"ituneslink\":\"https://s\"}]}"},
        {"lone surrogate escape", R"({"banner1":[{"bannerlandscape":"\uD800","ituneslink":"https://s"}]})"},
        {"NUL byte", std::string(R"({"banner1":[]})") + std::string(1, '\0') + "{}"},
        {"nesting too deep", R"({"banner1":[],"x":)" + nested(kMaxNestingDepth) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // All cases ask for slot 1, so a document that holds only "banner2" counts as absent.
        EXPECT_FALSE(readBannerDocument(c.text, 1).has_value());
    }
    // The deepest nesting still taken: the top-level object plus kMaxNestingDepth - 1 levels.
    EXPECT_TRUE(readBannerDocument(R"({"banner1":[],"x":)" + nested(kMaxNestingDepth - 1) + "}", 1).has_value());
}

TEST(WebDocumentReaders, MoreGamesTakesTheFirstEntriesUpToTheCapacityAndChecksOnlyThose) {
    std::string text = R"({"moregame":[)";
    for (int i = 0; i < 120; ++i) {
        if (i) text += ",";
        // Element 110 is malformed on purpose. With a capacity of 100 only elements 0 to 99 are
        // checked, so it must not spoil the document, though it still has to be valid JSON.
        if (i == 110) {
            text += R"({"icon":false})";  // beyond the capacity: never read
            continue;
        }
        const std::string n = std::to_string(i);
        text += R"({"icon":"https://i/)" + n + R"(.png","ituneslink":"https://s/)" + n + R"(","appname":"Game )" + n +
                R"("})";
    }
    text += "]}";
    const auto entries = readMoreGameDocument(text, 100);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 100u);
    // The last element within the capacity; its number shows that the order was kept and none was
    // skipped.
    EXPECT_EQ((*entries)[99].iconAddress, "https://i/99.png");
    EXPECT_EQ((*entries)[99].storeLink, "https://s/99");
    EXPECT_EQ((*entries)[99].name, "Game 99");

    EXPECT_FALSE(readMoreGameDocument(R"({"moregame":[{"icon":"i","ituneslink":"l"}]})", 100).has_value())
        << "an entry without its name";
    // Each reader insists on its own top-level member, even when the document is otherwise well
    // formed.
    EXPECT_FALSE(readMoreGameDocument(R"({"singlegame":[]})", 100).has_value());
}

// This reader has no capacity argument, so every element is returned and every element is checked.
// Unknown members such as "x" are passed over.
TEST(WebDocumentReaders, SingleGameGivesEveryElement) {
    const auto entries = readSingleGameDocument(
        R"({"singlegame":[{"icon":"https://i/1.png","ituneslink":"https://s/1"},{"icon":"https://i/2.png","ituneslink":"https://s/2","x":3}]})");
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[1].iconAddress, "https://i/2.png");
    EXPECT_EQ((*entries)[1].storeLink, "https://s/2");
    EXPECT_FALSE(readSingleGameDocument(R"({"singlegame":[{"icon":"https://i/1.png","ituneslink":5}]})").has_value());
    // An object in place of the array makes the document absent; it is not treated as an empty
    // list.
    EXPECT_FALSE(readSingleGameDocument(R"({"singlegame":{}})").has_value());
}

// Documents saved by some editors and servers start with a UTF-8 byte-order mark.
TEST(WebDocumentReaders, ALeadingByteOrderMarkIsSkipped) {
    // The three bytes that encode the mark in UTF-8. All three readers are tried with it, each on
    // a document that is valid once the mark is removed.
    const std::string mark = "\xEF\xBB\xBF";
    const auto banner = readBannerDocument(mark + R"({"banner1":[)" + poster("a.png", "https://s/a") + "]}", 1);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->at(0).pictureAddress, "a.png");
    EXPECT_TRUE(readMoreGameDocument(mark + R"({"moregame":[{"icon":"i","ituneslink":"l","appname":"n"}]})", 100));
    EXPECT_TRUE(readSingleGameDocument(mark + R"({"singlegame":[]})"));

    // Only one mark, and only at the very start, is skipped. A mark alone leaves no text, a second
    // mark is not JSON, and one after the document is trailing text. With "{}" the text is five
    // bytes long, yet only an empty object remains.
    for (const std::string& absent : {mark, mark + "{}", mark + mark + R"({"singlegame":[]})",
                                      R"( {"singlegame":[]})" + mark}) {
        EXPECT_FALSE(readSingleGameDocument(absent)) << absent;
    }
}

}  // namespace
}  // namespace web_documents
