// Random play: the same seed plays the same moves; every kind of move comes; it ends on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "tools/driver/monkey.h"
#include "tools/driver/session.h"

namespace {

// Plays random moves on an empty scene and records what the listeners hear as strings, so that
// whole runs can be compared with one equality check. play sets up the session, the scene and the
// listeners, lets playMonkey run for 60 seconds of game time, and returns the counts, the events
// and the time taken. Its session ends with the call, so each run starts with a new one.
struct Played {
    driver::MonkeyCounts counts;
    std::vector<std::string> heard;  // every touch and key event with its frame and point
    double seconds = 0.0;
};

Played play(std::uint32_t seed) {
    Played played;
    driver::Session session;  // the game, for its background hook
    auto scene = engine::Scene::create();
    engine::director().replaceScene(scene);
    // This frame passes before the listeners are added and the start time is read, so it is not
    // part of the measured run.
    session.frames(1);
    auto note = [&played](const std::string& what, engine::Touch* touch) {
        const engine::Vec2 at = touch->getLocation();
        // With the frame number in the text, two runs are equal only if their events also fall on
        // the same frames.
        played.heard.push_back(what + std::to_string(engine::director().clock().frame) + "@" + std::to_string(at.x) +
                               "," + std::to_string(at.y));
    };
    auto touches = engine::TouchOneByOneListener::create();
    touches->onTouchBegan = [note](engine::Touch* t) {
        note("began", t);
        // Returning true claims the touch, so its moves and its end are reported here too.
        return true;
    };
    touches->onTouchMoved = [note](engine::Touch* t) { note("moved", t); };
    touches->onTouchEnded = [note](engine::Touch* t) { note("ended", t); };
    engine::director().eventDispatcher().addListener(touches, scene.get());
    auto keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [&played](int code) { played.heard.push_back("key" + std::to_string(code)); };
    engine::director().eventDispatcher().addListener(keys, scene.get());

    const double start = session.time();
    played.counts = driver::playMonkey(session, 60.0, seed);
    played.seconds = session.time() - start;
    // The run may send the game to the background, but it must not end there.
    EXPECT_FALSE(session.inBackground());
    return played;
}

TEST(Monkey, TheSameSeedPlaysTheSameMovesForTheGivenGameTime) {
    const Played first = play(7);
    const Played again = play(7);
    const Played other = play(8);
    EXPECT_EQ(first.heard, again.heard);
    EXPECT_NE(first.heard, other.heard);
    EXPECT_GE(first.seconds, 60.0);
    // The run may go past the 60 seconds asked for, but by less than 2.
    EXPECT_LT(first.seconds, 62.0);
    const driver::MonkeyCounts& c = first.counts;
    EXPECT_GT(c.taps, 0);
    EXPECT_GT(c.drags, 0);
    EXPECT_GT(c.strokes, 0);
    EXPECT_GT(c.keys, 0);
    EXPECT_GT(c.trips, 0);
    // Every key that was counted must also have been heard as a release with code 6, and no other
    // release with that code may occur.
    EXPECT_EQ(c.keys, static_cast<int>(std::count(first.heard.begin(), first.heard.end(), "key6")));
}

}  // namespace
