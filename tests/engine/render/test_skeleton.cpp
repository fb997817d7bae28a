/*
 * Loads a skeleton from a JSON and atlas pair, plays it under a running scene and compares
 * rendered pictures to prove that it draws, moves and then holds still. The play test uses the
 * pack's own files, while the failure test writes small files into the writable directory and
 * breaks one of each pair. A skeleton advances only as frames are stepped, so track time,
 * completion and pictures are read after a frames call. Play requests are logged by setAnimation
 * itself, before any frame runs.
 */
#include "engine/skeleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/renderer.h"
#include "pack_fixture.h"
#include "render_helpers.h"
#include "trace_capture.h"

using namespace engine;
using namespace render_test;

namespace {

class SkeletonTest : public PackFixture {
protected:
    // A failed render is reported without ending the test, because gtest's ASSERT macros return
    // void and cannot be used in a function that returns an Image.
    static Image screen() {
        Image picture;
        EXPECT_TRUE(renderRunningScene(picture));
        return picture;
    }
};

TEST_F(SkeletonTest, LoadingAnimationLoadsPlaysOnceAndRecordsIt) {
    auto skeleton = SkeletonAnimation::createWithJsonFile("food_loading_screen.json", "food_loading_screen.atlas", 1.0f);
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->getSkeletonFile(), "food_loading_screen.json");
    EXPECT_EQ(skeleton->getAtlasFile(), "food_loading_screen.atlas");
    EXPECT_EQ(skeleton->getLoadScale(), 1.0f);
    EXPECT_EQ(skeleton->getAnimationNames(), std::vector<std::string>{"loading_ani"});
    const float duration = skeleton->getAnimationDuration("loading_ani");
    EXPECT_GT(duration, 5.0f);
    EXPECT_LT(duration, 11.0f);  // over before the title screen removes it

    skeleton->setPosition(512, -2);
    EXPECT_TRUE(skeleton->setAnimation(0, "loading_ani", false));
    // The size check is fatal because the lines below index element 0, which must exist.
    ASSERT_EQ(skeleton->getPlayRequests().size(), 1u);
    EXPECT_EQ(skeleton->getPlayRequests()[0].track, 0);
    EXPECT_EQ(skeleton->getPlayRequests()[0].name, "loading_ani");
    EXPECT_FALSE(skeleton->getPlayRequests()[0].loop);
    scene()->addChild(skeleton);

    // The reference picture comes from a scene with no children, at 1024x768. It has to be the
    // same size as the running scene's picture for the byte comparison below to say anything about
    // what was drawn.
    const Image empty = [] {
        Image picture;
        renderScene(Scene::create().get(), 1024, 768, picture);
        return picture;
    }();
    frames(30);
    // 30 frames at 60 per second give 0.5 s, so the frame in which the track starts already
    // advances it.
    EXPECT_NEAR(skeleton->getTrackTime(0), 0.5f, 1e-3);
    EXPECT_FALSE(skeleton->isComplete(0));
    const Image early = screen();
    EXPECT_NE(early.rgba, empty.rgba);       // something is drawn
    EXPECT_TRUE(colourNear(pixelUp(early, 512, 700), kBlack, 0));  // and only near the bottom
    frames(30);
    EXPECT_NE(screen().rgba, early.rgba);     // it moves

    // 60 frames have run by now, so this passes the end by more than a second whatever the
    // duration: for 6 s it adds 370 frames, 430 in all, or about 7.2 s.
    frames(int(duration * 60) + 10);
    EXPECT_TRUE(skeleton->isComplete(0));
    EXPECT_EQ(skeleton->getCurrentAnimation(0), "loading_ani");
    const Image last = screen();
    frames(20);
    EXPECT_EQ(screen().rgba, last.rgba);      // stays on its last frame
}

TEST_F(SkeletonTest, UnknownAnimationIsRecordedAndRefused) {
    auto skeleton = SkeletonAnimation::createWithJsonFile("food_loading_screen.json", "food_loading_screen.atlas");
    ASSERT_TRUE(skeleton);
    EXPECT_FALSE(skeleton->setAnimation(0, "nope", true));
    // A refused play still leaves one entry in the log, marked as not found, while the track
    // itself stays without an animation.
    ASSERT_EQ(skeleton->getPlayRequests().size(), 1u);
    EXPECT_FALSE(skeleton->getPlayRequests()[0].found);
    EXPECT_EQ(skeleton->getCurrentAnimation(0), "");
}

TEST_F(SkeletonTest, UnreadableOrMalformedFilesGiveNoSkeleton) {
    const std::string dir = files().writablePath();
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is handed on.
        std::ofstream(dir + name) << text;
        return dir + name;
    };
    // This atlas and the skeleton below form the valid pair: the slot asks for region r, which the
    // atlas defines. Each failing case swaps in one bad or absent file, so a null result can be
    // put down to that file alone.
    const std::string atlas = write("a.atlas", "page.png\nsize: 8, 8\nr\n  xy: 0, 0\n  size: 8, 8\n");
    const std::string good = write("good.json", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","region":"r","width":8,"height":8}]})");
    struct Case {
        const char* name;
        std::string json;
        std::string atlas;
    };
    const Case cases[] = {
        {"missing skeleton", dir + "none.json", atlas},
        {"missing atlas", good, dir + "none.atlas"},
        {"not JSON", write("bad.json", "{bones:"), atlas},
        {"no bones", write("nobones.json", R"({"bones":[]})"), atlas},
        {"parent after child", write("order.json", R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})"), atlas},
        {"slot on an unknown bone", write("slot.json", R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"x"}]})"), atlas},
        {"bad key list", write("keys.json", R"({"bones":[{"name":"a"}],"animations":{"x":{"bones":{"a":{"rotate":5}}}}})"), atlas},
        {"bad atlas", good, write("bad.atlas", "page.png\nr\n  xy: one, two\n")},
    };
    TraceCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(c.json, c.atlas), nullptr);
    }
    // The well-formed pair loads even though its page picture is missing; it draws nothing.
    auto drawsNothing = SkeletonAnimation::createWithJsonFile(good, atlas);
    ASSERT_TRUE(drawsNothing);
    scene()->addChild(drawsNothing);
    drawsNothing->setPosition(100, 100);
    EXPECT_TRUE(colourNear(pixelUp(screen(), 100, 100), kBlack, 0));
}

}  // namespace
