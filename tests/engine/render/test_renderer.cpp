/*
 * Checks the renderer by its pixels. Each scene is built from plain coloured sprites, the running
 * scene is rendered into an Image, and single pixels are compared with colours worked out by hand.
 * Most probes count y from the bottom, as node positions do, while the stored picture has its top
 * row first. Tests that loop over cases empty the scene before each one, since the cases share it.
 * The last test gives the renderer encoded pictures, some cut short, and also follows what is
 * logged while they are drawn.
 */
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "render_helpers.h"

using namespace engine;
using namespace render_test;

namespace {

class RendererTest : public EngineFixture {
protected:
    // The running scene as the screen shows it.
    static Image screen() {
        Image picture;
        EXPECT_TRUE(renderRunningScene(picture));
        return picture;
    }
};

// A node that clips its subtree to a rectangle of its own space (as a scroll view does).
class ClipNode : public Node {
public:
    // Measured from the node's own origin, so it moves along with the node's position.
    Rect clip;
    // The return value says whether the node clips at all; this one does, to whatever rectangle
    // the test has set.
    bool getClippingRect(Rect& r) const override {
        r = clip;
        return true;
    }
};

TEST_F(RendererTest, ScreenIsTheVisibleSizeOpaqueBlackWhereNothingIsDrawn) {
    const Image picture = screen();
    EXPECT_EQ(picture.width, 1024);
    EXPECT_EQ(picture.height, 768);
    // The two probes are opposite corners: bottom left, and the last pixel at the top right.
    EXPECT_TRUE(colourNear(pixelUp(picture, 0, 0), kBlack, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 1023, 767), kBlack, 0));
}

TEST_F(RendererTest, SpriteStandsUprightAndFlipsMirrorIt) {
    struct Case {
        const char* name;
        bool flipY;
        Color4B atTop;
    };
    const Case cases[] = {{"plain", false, kRed}, {"flippedY", true, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the sprite of the case before would still be drawn in the same place.
        scene()->removeAllChildren();
        SpritePtr s = Sprite::createWithTexture(twoBandTexture(20, 20, kRed, kBlue));
        s->setPosition(100, 100);  // centred: covers 90..110
        s->setFlippedY(c.flipY);
        scene()->addChild(s);
        const Image picture = screen();
        // Rows 105 and 94 mirror each other about the centre: their middles, 105.5 and 94.5, both
        // lie 5.5 from 100. A flip therefore swaps exactly these two colours.
        EXPECT_TRUE(colourNear(pixelUp(picture, 100, 105), c.atTop, 0));
        EXPECT_TRUE(colourNear(pixelUp(picture, 100, 94), c.flipY ? kRed : kBlue, 0));
        EXPECT_TRUE(colourNear(pixelUp(picture, 100, 111), kBlack, 0));
        EXPECT_TRUE(colourNear(pixelUp(picture, 89, 100), kBlack, 0));
    }
}

TEST_F(RendererTest, OwnOpacityBlendsAndDoesNotCascade) {
    SpritePtr parent = solidSprite(40, 40, kWhite, 100, 100);
    parent->setOpacity(128);
    SpritePtr child = solidSprite(10, 10, kWhite, 30, 30);  // at 130..140 in the world
    parent->addChild(child);
    scene()->addChild(parent);
    const Image picture = screen();
    // White at opacity 128 over black gives 255 * 128 / 255 = 128, and the screen itself stays
    // opaque.
    EXPECT_TRUE(colourNear(pixelUp(picture, 110, 110), {128, 128, 128, 255}));
    // Had the parent's opacity passed down, the child would be half white over 128, about 192,
    // instead of full white.
    EXPECT_TRUE(colourNear(pixelUp(picture, 135, 135), kWhite, 0));
}

TEST_F(RendererTest, BlendFunctionsOverAGreenGround) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B source;
        Color4B expected;
    };
    // With a source alpha of 128, normal blending gives red 255 * 128 / 255 = 128 and keeps 127 of
    // the green. Additive blending adds the same 128 of red but leaves the green at 255.
    const Case cases[] = {
        {"normal, opaque", BlendFunc::normal(), kRed, kRed},
        {"normal, half alpha", BlendFunc::normal(), {255, 0, 0, 128}, {128, 127, 0, 255}},
        {"additive", BlendFunc::additive(), kRed, {255, 255, 0, 255}},
        {"additive, half alpha", BlendFunc::additive(), {255, 0, 0, 128}, {128, 255, 0, 255}},
        {"erase brush", BlendFunc::erase(), kWhite, kBlack},  // the ground is cut away to the black below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        SpritePtr ground = solidSprite(100, 100, kGreen, 0, 0);
        SpritePtr top = solidSprite(20, 20, c.source, 40, 40);
        top->setBlendFunc(c.blend);
        scene()->addChild(ground);
        scene()->addChild(top);
        const Image picture = screen();
        EXPECT_TRUE(colourNear(pixelUp(picture, 50, 50), c.expected));
        // The ground outside the top sprite, which covers 40..60, has to stay as it was.
        EXPECT_TRUE(colourNear(pixelUp(picture, 20, 20), kGreen, 0));
    }
}

TEST_F(RendererTest, DrawOrderFollowsLocalZArrivalNegativeZAndGlobalZ) {
    // The parent covers 0..20 both ways, the lower child x 10..30 and the upper one y 10..30. Each
    // child thus has a part over the parent and a part that sticks out.
    SpritePtr parent = solidSprite(20, 20, kRed, 0, 0);
    SpritePtr below = solidSprite(20, 20, kGreen, 10, 0);  // negative z: under its parent
    SpritePtr above = solidSprite(20, 20, kBlue, 0, 10);
    parent->addChild(below, -1);
    parent->addChild(above, 1);
    scene()->addChild(parent, 0);
    SpritePtr later = solidSprite(10, 10, kWhite, 200, 200);
    SpritePtr lifted = solidSprite(10, 10, {255, 255, 0, 255}, 205, 205);
    // Local order alone would put the white sprite on top, with its z of 5 against 0. They overlap
    // in 205..210, where the probe at 207 decides.
    lifted->setGlobalZOrder(1);  // above `later` although it came first
    scene()->addChild(lifted, 0);
    scene()->addChild(later, 5);
    const Image picture = screen();
    EXPECT_TRUE(colourNear(pixelUp(picture, 5, 5), kRed, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 25, 5), kGreen, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 15, 5), kRed, 0));    // parent over the negative child
    EXPECT_TRUE(colourNear(pixelUp(picture, 15, 15), kBlue, 0));   // positive child over the parent
    EXPECT_TRUE(colourNear(pixelUp(picture, 207, 207), {255, 255, 0, 255}, 0));
}

TEST_F(RendererTest, HiddenSubtreesAreNotDrawnButVisibleSiblingsAre) {
    SpritePtr hidden = solidSprite(20, 20, kRed, 0, 0);
    // It stands clear of its parent and is itself still visible, so only the parent's flag can
    // keep it off the screen.
    hidden->addChild(solidSprite(10, 10, kBlue, 30, 0));
    hidden->setVisible(false);
    scene()->addChild(hidden);
    scene()->addChild(solidSprite(10, 10, kGreen, 100, 0));
    const Image picture = screen();
    EXPECT_TRUE(colourNear(pixelUp(picture, 5, 5), kBlack, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 35, 5), kBlack, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 105, 5), kGreen, 0));
}

TEST_F(RendererTest, ClippingRectangleLimitsTheWholeSubtreeIncludingLiftedNodes) {
    auto clipper = makeNode<ClipNode>();
    clipper->setPosition(100, 100);
    clipper->clip = Rect(0, 0, 50, 50);  // world 100..150
    // In the world this covers x 80..280, so it sticks out of the clip on both sides; the probes
    // at 99 and 151 look just beyond each edge.
    SpritePtr wide = solidSprite(200, 20, kRed, -20, 10);
    SpritePtr deep = solidSprite(10, 10, kBlue, 10, 30);
    // The offsets add up to world x 130..140 and y 130..330, so the clip two levels up has to cut
    // it at 150.
    deep->addChild(solidSprite(10, 200, kGreen, 20, 0));  // a grandchild reaching far up
    SpritePtr lifted = solidSprite(10, 100, kWhite, 40, 0);
    // A global z takes the node out of its parent's place in the draw order, but the parent's clip
    // must still hold: it reaches up to 200 and shows only to 150.
    lifted->setGlobalZOrder(3);
    clipper->addChild(wide);
    clipper->addChild(deep);
    clipper->addChild(lifted);
    scene()->addChild(clipper);
    const Image picture = screen();
    EXPECT_TRUE(colourNear(pixelUp(picture, 101, 115), kRed, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 99, 115), kBlack, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 151, 115), kBlack, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 135, 145), kGreen, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 135, 152), kBlack, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 145, 148), kWhite, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 145, 160), kBlack, 0));
}

TEST_F(RendererTest, RotatedAndScaledSpritesCoverTheirTransformedShape) {
    // A 20x20 square scaled 3 and turned 45 degrees: a diamond reaching ~42 px from its centre.
    SpritePtr s = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    s->setPosition(300, 300);
    s->setScale(3);
    s->setRotation(45);
    scene()->addChild(s);
    const Image picture = screen();
    EXPECT_TRUE(colourNear(pixelUp(picture, 300, 300), kWhite, 0));
    // 38 px from the centre lies inside the diamond, whose tip is at 30 * 1.414 = 42.4, but
    // outside the unturned square, which ends at 30.
    EXPECT_TRUE(colourNear(pixelUp(picture, 300, 338), kWhite, 0));  // along the diagonal
    EXPECT_TRUE(colourNear(pixelUp(picture, 338, 300), kWhite, 0));
    // A point is inside the diamond when its x and y distances sum to less than 42.4; here they
    // make 56. The unturned square would cover it.
    EXPECT_TRUE(colourNear(pixelUp(picture, 328, 328), kBlack, 0));  // a corner of the bounding box
    EXPECT_TRUE(colourNear(pixelUp(picture, 300, 346), kBlack, 0));
    // Filtered edges: somewhere on the way out there is a partly covered pixel.
    bool partial = false;
    // The row is walked from 338, inside the tip, to 345, beyond it, so the edge near 342 is
    // crossed wherever filtering puts it.
    for (int x = 338; x < 346; ++x) partial = partial || (pixelUp(picture, x, 300).r > 0 && pixelUp(picture, x, 300).r < 255);
    EXPECT_TRUE(partial);
}

// Places and scales that no int, nor pixman's 16.16 fixed point, holds: each draws nothing
// (and converts nothing out of range), and the sprite beside it draws as ever.
TEST_F(RendererTest, SpritesBeyondWholePixelsDrawNothing) {
    struct Case {
        const char* name;
        Vec2 position;
        float scale;
    };
    // The speck is 20 * 1e-5 = 0.0002 px wide, and its inverse scale of 100000 is past the 32768
    // limit of 16.16. A place of 3e9 is past the int limit of about 2.1e9. The huge sprite is 2e9
    // wide, so from -3e9 its right edge still ends at -1e9 or further left, far off the screen.
    const Case cases[] = {
        {"a speck", {100, 100}, 1e-5f},
        {"far away", {3e9f, -3e9f}, 1},
        {"far and huge", {-3e9f, 384}, 1e8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        scene()->addChild(solidSprite(20, 20, kWhite, 290, 290));  // covers 290..310
        SpritePtr odd = solidSprite(20, 20, kWhite, c.position.x, c.position.y);
        odd->setScale(c.scale);
        scene()->addChild(odd);
        const Image picture = screen();
        EXPECT_TRUE(colourNear(pixelUp(picture, 300, 300), kWhite, 0));
        // A grid with a step of 11 probes the screen at about 6600 points and meets any stray
        // block of 11 by 11 pixels or more.
        for (int x = 0; x < 1024; x += 11) {
            for (int y = 0; y < 768; y += 11) {
                // The bounds are inclusive, so pixels right at the sprite's edge are left out too.
                const bool besideThePlainOne = x >= 290 && x <= 310 && y >= 290 && y <= 310;
                if (besideThePlainOne) continue;
                // ASSERT ends the test at the first wrong pixel; a covered screen would otherwise
                // report thousands.
                ASSERT_TRUE(colourNear(pixelUp(picture, x, y), kBlack)) << x << "," << y;
            }
        }
        // The speck's own place, which the grid steps over, as 100 is not a multiple of 11.
        EXPECT_TRUE(colourNear(pixelUp(picture, 100, 100), kBlack));
    }
}

TEST_F(RendererTest, ProgressBarDrawsOnlyItsShownPart) {
    struct Case {
        const char* name;
        Vec2 rate;
        Vec2 midpoint;
        Vec2 shownPoint;
        Vec2 hiddenPoint;
    };
    // The bar's texture: 100x40, centred at (200, 200): x 150..250, y 180..220.
    const Case cases[] = {
        {"horizontal from the left", {1, 0}, {0, 0.5f}, {160, 200}, {240, 200}},
        {"horizontal from the right", {1, 0}, {1, 0.5f}, {240, 200}, {160, 200}},
        {"vertical from the bottom", {0, 1}, {0.5f, 0}, {200, 185}, {200, 215}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        auto bar = ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 40, kGreen)));
        // The rate picks the axis along which the bar grows, and the midpoint the end it grows
        // from. At 50 percent from the left, x 150..200 is shown, so 160 is green and 240 black.
        bar->setBarChangeRate(c.rate);
        bar->setMidpoint(c.midpoint);
        bar->setPercentage(50);
        bar->setPosition(200, 200);
        scene()->addChild(bar);
        const Image picture = screen();
        EXPECT_TRUE(colourNear(pixelUp(picture, int(c.shownPoint.x), int(c.shownPoint.y)), kGreen, 0));
        EXPECT_TRUE(colourNear(pixelUp(picture, int(c.hiddenPoint.x), int(c.hiddenPoint.y)), kBlack, 0));
    }
}

TEST_F(RendererTest, MenuItemShowsItsSelectedPictureWhilePressed) {
    auto item = MenuItemImage::create(Sprite::createWithTexture(solidTexture(40, 40, kRed)),
                                      Sprite::createWithTexture(solidTexture(40, 40, kBlue)), nullptr);
    item->setPosition(100, 100);
    auto menu = Menu::create({item});
    // With the menu at the origin, the item's position is also its place on the screen.
    menu->setPosition(0, 0);
    scene()->addChild(menu);
    EXPECT_TRUE(colourNear(pixelUp(screen(), 100, 100), kRed, 0));
    // Called directly, with no touch involved, so the test covers just the change of picture.
    item->selected();
    EXPECT_TRUE(colourNear(pixelUp(screen(), 100, 100), kBlue, 0));
}

TEST_F(RendererTest, FadeShowsTheOutgoingSceneDarkeningThenTheIncomingOneLightening) {
    scene()->addChild(solidSprite(1024, 768, kRed));
    auto next = Scene::create();
    next->addChild(solidSprite(1024, 768, kBlue));
    // The outgoing scene has the first 15 frames and the incoming one the other 15. Red and blue
    // tell them apart, as neither scene holds any of the other's colour.
    director().replaceSceneWithFade(next, 0.5f);  // 30 frames
    frames(1);
    const Color4B early = pixelUp(screen(), 500, 500);
    EXPECT_GT(early.r, 200);
    EXPECT_EQ(early.b, 0);
    frames(14);  // half way: all black
    EXPECT_TRUE(colourNear(pixelUp(screen(), 500, 500), kBlack, 10));
    // Frame 25 is 10 frames into the second half. A linear rise would put blue near 170, within
    // the bounds below.
    frames(10);
    const Color4B late = pixelUp(screen(), 500, 500);
    EXPECT_EQ(late.r, 0);
    EXPECT_GT(late.b, 100);
    EXPECT_LT(late.b, 255);
    // Frame 35, past the end of the fade, so nothing may still darken the new scene.
    frames(10);
    EXPECT_TRUE(colourNear(pixelUp(screen(), 500, 500), kBlue, 0));
}

TEST_F(RendererTest, RunningSceneShotIsAPngOfTheVisibleSize) {
    scene()->addChild(solidSprite(10, 10, kGreen, 0, 0));
    ASSERT_TRUE(saveRunningSceneShot("shot.png"));
    std::vector<std::uint8_t> bytes = files().read(files().writablePath() + "shot.png");
    Image decoded;
    ASSERT_TRUE(decodeImage(bytes, decoded));
    EXPECT_EQ(decoded.width, 1024);
    EXPECT_EQ(decoded.height, 768);
    EXPECT_TRUE(colourNear(pixelUp(decoded, 5, 5), kGreen, 0));
    // The green square is at the bottom left, so a file written upside down would have green in
    // its first row.
    EXPECT_TRUE(colourNear(storedPixel(decoded, 5, 0), kBlack, 0));  // the top row is the top
}

}  // namespace

namespace {

// A picture encoded as a package holds it, decoded only when first drawn.
TexturePtr packagedPicture(int width, int height, Color4B colour, const std::string& key, bool damaged = false) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(encodePng(solidTexture(width, height, colour)->image(), bytes));
    // The size is handed over separately below, so a damaged picture still becomes a texture of
    // the right size and fails only when decoded.
    if (damaged) bytes.resize(bytes.size() / 2);  // the header reads, the pixels do not
    return Texture::fromEncoded(std::move(bytes), width, height, key);
}

}  // namespace

TEST_F(RendererTest, PicturesDecodedTogetherForAPassDrawAndLogAsOneByOne) {
    std::vector<std::string> lines;
    // The sink holds a reference to a local vector and has to be taken off before the test
    // returns. Keep fatal assertions out of the lines between, as they would leave the sink in
    // place.
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const Color4B colours[] = {kRed, kGreen, kBlue, kWhite, kRed, kGreen};
    std::vector<TexturePtr> pictures;
    // Numbers 1 and 4 are damaged, so there are good pictures before, between and after them.
    for (int i = 0; i < 6; ++i)
        pictures.push_back(packagedPicture(64, 32, colours[i], "picture" + std::to_string(i), i == 1 || i == 4));
    // Damaged on purpose: if it were decoded although hidden, that would show as a third report.
    TexturePtr hidden = packagedPicture(64, 32, kWhite, "hidden", true);

    Node* scene = this->scene();
    for (int i = 0; i < 6; ++i) {
        SpritePtr sprite = Sprite::createWithTexture(pictures[static_cast<std::size_t>(i)]);
        sprite->setAnchorPoint({0, 0});
        // The pictures are 64 wide and 100 apart, so each probe sees one picture.
        sprite->setPosition(float(i * 100), 0);
        scene->addChild(sprite);
    }
    SpritePtr twice = Sprite::createWithTexture(pictures[0]);  // one picture, two sprites
    twice->setAnchorPoint({0, 0});
    twice->setPosition(0, 100);
    scene->addChild(twice);
    SpritePtr unseen = Sprite::createWithTexture(hidden);
    unseen->setVisible(false);
    scene->addChild(unseen);

    const Image picture = screen();
    // Taken off before the image() calls below, so the lines hold just what building and drawing
    // the scene logged.
    setLogSink(nullptr);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool damaged = i == 1 || i == 4;
        EXPECT_TRUE(colourNear(pixelUp(picture, i * 100 + 10, 10), damaged ? kBlack : colours[i], 0));
        // A picture that failed to decode keeps an empty image, and its sprite leaves the ground
        // black.
        EXPECT_EQ(pictures[static_cast<std::size_t>(i)]->image().empty(), damaged);
    }
    EXPECT_TRUE(colourNear(pixelUp(picture, 10, 110), kRed, 0));
    // Each damaged picture is reported once, in draw order; the hidden one is not decoded.
    std::vector<std::string> reports;
    // Other log lines are passed over, so unrelated messages do not upset the comparison.
    for (const std::string& line : lines)
        if (line.rfind("cannot decode picture", 0) == 0) reports.push_back(line);
    EXPECT_EQ(reports, (std::vector<std::string>{"cannot decode picture picture1", "cannot decode picture picture4"}));
}
