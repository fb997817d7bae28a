#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class LevelFrame;

namespace driver {

// The design space every scene lays out in.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// The fixed frame step of every headless run.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// One traced event of the system with the simulated time it happened at.
struct Event {
    double time = 0.0;
    std::string category;  // scene, host, sound, music, key, file, log, system, http
    std::string text;
};
// "[  12.350] scene Splash"
std::string formatEvent(const Event& event);

struct SessionOptions {
    engine::Size visibleSize{kDesignWidth, kDesignHeight};
    std::uint32_t seed = 1;
    std::string assetRoot;     // empty: the generated asset pack of the build
    std::string writablePath;  // empty: a fresh folder under /tmp, removed at the end
    bool keepWritable = false; // keep the fresh folder instead of removing it
    bool launch = true;        // start the game (gameStartup + gameLaunch) at once
    // Before each frame, while web requests are in flight and no answer waits for the frame
    // thread, wait for one in real time (at most this long per frame): a run against a real
    // web service (the runner's --web-service) then sees each answer at the first frame after
    // it came, however fast the frames run. 0: frames never wait.
    int webAnswerWaitMs = 0;
    // Called for every event as it happens, from the engine's start on (the runner prints them).
    // Calls from several threads come one at a time.
    std::function<void(const Event&)> onEvent;
    // What the session keeps for events(), texts() and logLines(): the last this many events
    // of each category and log lines, so that memory stays flat over any length of play.
    std::size_t keptPerCategory = 2048;
};

// The game running headless: a fresh engine with its own writable folder, a seeded random
// source and a chosen visible size, driven frame by frame at exactly 1/60 s. Input goes
// through the engine's real dispatch as touches in view coordinates. One session at a time;
// each starts with the game state (app/game_state.h) at its load values.
// Up to kFingers touches may be down at once, each by its finger number (the touch id).
class Session {
public:
    explicit Session(SessionOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // gameStartup + gameLaunch (done by the constructor unless options.launch is false).
    void launch();
    // Commits the store and ends the engine; the writable folder stays until the session goes.
    void shutdown();
    bool running() const { return engineUp_; }

    // --- time ---
    void frames(int count = 1);
    // Whole frames: seconds * 60, rounded to the nearest frame. While the application is in
    // the background no frame runs and no game time passes.
    void advance(double seconds);
    // In the background: plays `seconds` of frames while the game stays in the background (its
    // actions and schedules go on, as if real time passed while away). False in the foreground.
    bool advanceInBackground(double seconds);
    // Plays frames until `condition` holds (checked before each frame); false after `timeout`
    // seconds' worth of frames without it.
    bool waitUntil(const std::function<bool()>& condition, double timeout);
    // Waits (at most `timeout` seconds) until `scene` runs and its fade has ended.
    bool waitForScene(const std::string& scene, double timeout);
    double time() const;  // simulated seconds
    std::uint64_t frameCount() const;

    // --- the scene and its nodes ---
    engine::Scene* scene() const;
    std::string sceneName() const;  // empty while no scene runs
    // A node by name, or by a path of names ("notesLayer/dishNote": each one a descendant of
    // the one before). Among nodes that match, the top-most visible one in draw order wins,
    // else the top-most. Null when nothing matches.
    engine::Node* find(const std::string& nameOrPath) const;
    bool isShown(const std::string& nameOrPath) const;  // found and visible with its ancestors
    // Why a finger put down at `world` would not reach `node` as a player sees it: the node is
    // hidden (or an ancestor is), the point is off the screen or outside a clipping ancestor
    // (a scroll view's window), or what a popup shows there (its dimmed screen, its panel) or a
    // button, menu item or scroll view drawn above it takes the touch. Empty when the finger
    // reaches it.
    std::string touchProblem(const engine::Node* node, engine::Vec2 world) const;

    // --- geometry ---
    engine::Size visibleSize() const { return options_.visibleSize; }
    // Design point (1024 x 768 space) to world (x * w / 1024, y * h / 768).
    engine::Vec2 designToWorld(engine::Vec2 design) const;
    // The centre of a node's content, in world coordinates.
    static engine::Vec2 centreOf(const engine::Node* node);
    // The point `offset` from the centre in the node's own units (it scales and turns with
    // the node), in world coordinates.
    static engine::Vec2 offsetFromCentre(const engine::Node* node, engine::Vec2 offset);
    // The point at fractions of the node's box in its parent (0,0 lower left, 1,1 upper
    // right), in world coordinates.
    static engine::Vec2 withinBox(const engine::Node* node, float fx, float fy);
    // A world point in the design space (the inverse of designToWorld).
    engine::Vec2 worldToDesign(engine::Vec2 world) const;
    engine::Vec2 worldToView(engine::Vec2 world) const;

    // --- input: touches in view coordinates through the real dispatch; frames pass as noted ---
    // Points given as engine::Vec2 next to a node are in the 1024 x 768 design space; the
    // ...At / ...Between / ...Through forms take world points. Taps, drags and strokes use the
    // lowest finger that is not down.
    static constexpr int kFingers = 10;
    // One finger at a time: put down (began, one frame), moved in a straight line with a move
    // every frame for `seconds` (at least one frame, the last one at the point), lifted or
    // cancelled where it is (one frame). False, doing nothing, for a finger that is already
    // down (touchDown) or not down (the others), or out of range.
    bool touchDown(int finger, engine::Vec2 world);
    bool touchMoveTo(int finger, engine::Vec2 world, double seconds);
    bool touchUp(int finger);
    bool touchCancel(int finger);
    bool isDown(int finger) const { return fingers_.count(finger) != 0; }
    // The lowest finger not down; -1 when all are.
    int freeFinger() const;
    // A tap: began, one frame, ended, one frame.
    void tapAt(engine::Vec2 world);
    // A gesture on a null node does nothing and logs the miss.
    void tap(const engine::Node* node) {
        if (present(node, "tap")) tapAt(centreOf(node));
    }
    void tap(engine::Vec2 design) { tapAt(designToWorld(design)); }
    // A drag: began, one frame; a move every frame for `seconds` (at least one frame), the last
    // one at the target; ended there, one frame.
    void dragBetween(engine::Vec2 fromWorld, engine::Vec2 toWorld, double seconds);
    void drag(const engine::Node* node, const engine::Node* target, double seconds) {
        if (present(node, "drag") && present(target, "drag")) dragBetween(centreOf(node), centreOf(target), seconds);
    }
    void drag(const engine::Node* node, engine::Vec2 designTarget, double seconds) {
        if (present(node, "drag")) dragBetween(centreOf(node), designToWorld(designTarget), seconds);
    }
    // A stroke: began at the first point, then along the polyline through the others at an
    // even speed, a move every frame; ended at the last point, one frame.
    void strokeThrough(const std::vector<engine::Vec2>& worldPoints, double seconds);
    // From the node's centre through design points.
    void stroke(const engine::Node* node, const std::vector<engine::Vec2>& designPoints, double seconds);
    // A key release, one frame.
    void keyRelease(int keyCode);
    void keyBack();

    // --- calls by name (tools/driver/registry.h); false when the name is unknown ---
    // A native call of the Java host, then one frame (its effect lands at the frame's start).
    bool host(const std::string& method);
    // A game operation, then one frame (a scene replacement applies at the frame's start).
    bool go(const std::string& operation);

    // --- the application's life cycle (the hooks only; no frame passes) ---
    void background();  // the background hook, then the store commits as on a device
    void foreground();
    bool inBackground() const { return inBackground_; }

    // --- what happened (the last options.keptPerCategory of each category) ---
    std::vector<Event> events() const;
    std::vector<std::string> eventLog() const;  // the events as formatEvent() lines
    std::vector<std::string> texts(const std::string& category) const;
    std::vector<std::string> logLines() const;
    bool logged(const std::string& part) const;
    std::vector<std::string> hostCalls() const;    // "host" events: method and arguments
    bool hostCalled(const std::string& method) const;
    std::vector<std::string> writtenFiles() const;  // absolute paths, in order
    bool soundRequested(const std::string& file) const;  // an effect, or music played
    // Packaged files the game asked for that the pack lacks (kept after shutdown).
    std::vector<std::string> missingAssets() const;
    // Replaces options.onEvent.
    void setEventObserver(std::function<void(const Event&)> observer);
    // Called after every frame (the runner's demo shoots each scene after its first frame).
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    // More watchers of every frame, called after the observer in the order added (a player
    // watches beside a test's observer); the id they get stops them.
    int watchFrames(std::function<void()> watcher);
    void unwatchFrames(int id);

    // --- the writable folder ---
    const std::string& writablePath() const { return writablePath_; }
    // The path of a name inside the writable folder (an absolute path stays as it is).
    std::string writableFile(const std::string& name) const;
    bool fileExists(const std::string& name) const;
    // Copies the writable folder's content into `destination` (created when missing).
    bool copyWritableTo(const std::string& destination) const;

private:
    void record(double time, const std::string& category, const std::string& text);
    void touchPath(const std::vector<engine::Vec2>& worldPoints, int moveFrames);
    void queueTouch(int finger, engine::Vec2 world, bool ending, bool cancelled);
    void waitForWebAnswer() const;
    bool present(const engine::Node* node, const char* gesture) const;

    SessionOptions options_;
    std::string writablePath_;
    bool ownsWritable_ = false;
    bool engineUp_ = false;
    bool inBackground_ = false;
    std::map<int, engine::Vec2> fingers_;  // the fingers down, at their last world point
    mutable std::mutex eventsMutex_;  // traces may come from worker threads
    struct Kept {
        std::uint64_t order;
        Event event;
    };
    std::map<std::string, std::deque<Kept>> kept_;  // by category
    std::uint64_t nextOrder_ = 0;
    std::deque<std::string> logLines_;
    std::vector<std::string> missingAtShutdown_;
    std::mutex observerMutex_;  // one observer call at a time
    std::function<void(const Event&)> observer_;
    std::function<void()> frameObserver_;
    std::vector<std::pair<int, std::function<void()>>> frameWatchers_;
    int nextFrameWatcher_ = 0;
};

// The running step layer, or null (no engine, no scene, or a scene that is not a step).
LevelFrame* runningStep();

}  // namespace driver
