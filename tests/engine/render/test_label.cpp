/*
 * Tests text labels through the pixels they produce. Some checks scan the label's own texture for
 * ink, and one renders a scene to see where the text lands. They cover a missing font, size and
 * colour, line breaks, alignment and a box of fixed size.
 */
#include "engine/label.h"

#include <gtest/gtest.h>

#include "engine/renderer.h"
#include "pack_fixture.h"
#include "render_helpers.h"
#include "trace_capture.h"

using namespace engine;
using namespace render_test;

namespace {

constexpr const char* kFont = "Arial_Rounded_MT_Bold.ttf";

class LabelTest : public PackFixture {};

// Columns of a texture that hold any ink.
std::pair<int, int> inkColumns(const Image& image, int rowFrom, int rowTo) {
    // Without ink these starting values come back unchanged as {width, -1}, so a second value of
    // -1 means an empty range. Rows run from rowFrom up to but not including rowTo, and faint edge
    // pixels with alpha of 128 or less do not count.
    int first = image.width, last = -1;
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = 0; x < image.width; ++x)
            if (storedPixel(image, x, y).a > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(LabelTest, MissingFontGivesNoLabel) {
    // Must exist before the call to catch what it logs.
    TraceCapture capture;
    EXPECT_EQ(Label::createWithTTF("Hi", "no_such_font.ttf", 18), nullptr);
    EXPECT_TRUE(capture.logged("no_such_font.ttf"));
}

TEST_F(LabelTest, TextTakesItsOwnSizeInItsColourAndDrawsInsideItsBox) {
    auto label = Label::createWithTTF("Breakfast", kFont, 18, Size(), TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_TRUE(label);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 60);
    EXPECT_LT(size.width, 140);
    EXPECT_GE(size.height, 18);
    EXPECT_LT(size.height, 30);
    label->setTextColor(Color4B::black());
    const Image& ink = label->getTexture()->image();
    int inked = 0;
    for (std::size_t i = 0; i < ink.rgba.size(); i += 4) {
        // The colour of a fully transparent pixel is never seen, so it is not checked.
        if (ink.rgba[i + 3] == 0) continue;
        ++inked;
        EXPECT_EQ(ink.rgba[i], 0);
    }
    EXPECT_GT(inked, 100);

    // The white sheet lies behind the label, so dark pixels in the picture come from the text.
    scene()->addChild(solidSprite(1024, 768, kWhite), -1);
    // With this anchor the box starts at x = 100 and reaches half its height above and below y =
    // 400.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(100, 400);
    scene()->addChild(label);
    Image picture;
    ASSERT_TRUE(renderRunningScene(picture));
    int dark = 0, darkOutside = 0;
    // The scanned area starts 10 pixels left of the box and passes its right end, which lies below
    // 240 as the width is under 140.
    for (int y = 380; y < 420; ++y)
        for (int x = 90; x < 260; ++x) {
            if (pixelUp(picture, x, y).r >= 100) continue;
            const bool inside = x >= 100 && x < 100 + size.width && y >= 400 - size.height / 2 - 1 &&
                                y <= 400 + size.height / 2 + 1;
            (inside ? dark : darkOutside)++;
        }
    EXPECT_GT(dark, 100);
    EXPECT_EQ(darkOutside, 0);

    label->setString("Breakfast and more");
    EXPECT_GT(label->getContentSize().width, size.width);
}

TEST_F(LabelTest, LinesBreakAtNewlinesAndAlignInTheirBox) {
    auto left = Label::createWithTTF("long line here\nab", kFont, 18);
    auto right = Label::createWithTTF("long line here\nab", kFont, 18, Size(), TextHAlignment::Right);
    auto one = Label::createWithTTF("long line here", kFont, 18);
    ASSERT_TRUE(left && right && one);
    EXPECT_EQ(left->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(left->getContentSize().height, 2 * one->getContentSize().height);
    const Image& l = left->getTexture()->image();
    const Image& r = right->getTexture()->image();
    // Both lines are equally high, so the lower half of the stored rows holds just "ab".
    const int half = l.height / 2;
    EXPECT_LT(inkColumns(l, half, l.height).first, 5);                // "ab" on the left
    EXPECT_GT(inkColumns(r, half, r.height).first, r.width / 2);      // "ab" on the right
    EXPECT_EQ(inkColumns(l, 0, half), inkColumns(r, 0, half));        // the long line fills either

    auto boxed = Label::createWithTTF("ab", kFont, 18, Size(200, 100), TextHAlignment::Center,
                                      TextVAlignment::Bottom);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 100));
    const Image& b = boxed->getTexture()->image();
    const auto cols = inkColumns(b, 0, b.height);
    // The box is 200 wide, so centred ink has its middle near column 100; 4 pixels allow for
    // uneven glyph edges.
    EXPECT_NEAR((cols.first + cols.second) / 2.0, 100, 4);
    // The box is 100 high and the text sits at its bottom, so the first 70 rows must be empty.
    EXPECT_EQ(inkColumns(b, 0, 70).second, -1);  // nothing in the upper part
}

}  // namespace
