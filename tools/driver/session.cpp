/*
 * Runs the game inside one process for scripted play: it starts the engine, steps its clock in
 * fixed frames, feeds touches and keys into the engine's event queue and keeps what was traced and
 * logged. Waits, gestures and calls by name all move game time through frames(), so a script is
 * paced by frames and not by the wall clock. Points stay in world space until queueTouch() turns
 * them into view space. The trace and log sinks point into the session, so the destructor detaches
 * them once the engine is down. After that frames, touches and keys do nothing.
 */
#include "tools/driver/session.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <thread>
#include <utility>

#include "app/game_state.h"
#include "app/startup.h"
#include "engine/application.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/file_utils.h"
#include "levels/frame/level_frame.h"
#include "engine/http_client.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/task_queue.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "engine/ui/widget.h"
#include "popups/ring_alert.h"
#include "popups/ring_alert_extra.h"
#include "popups/ring_alert_more_game.h"
#include "tools/driver/registry.h"

#ifndef ASSET_PACK_DIR
#error "ASSET_PACK_DIR (the generated asset pack) is not set by the build"
#endif

namespace driver {
namespace {

namespace fs = std::filesystem;

// Rounds to the nearest frame at 60 a second: 0.4 s is 24 frames, 0.02 s is 1 and 0.005 s is 0.
// Negative times count as 0, so callers that need at least one frame apply their own minimum.
int framesFor(double seconds) { return static_cast<int>(std::llround(std::max(0.0, seconds) * 60.0)); }

// Empty segments are dropped, so "/a//b/" gives the same two parts as "a/b", and "" or "/" gives
// none.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The point at `fraction` (0..1) of the way along a polyline, by length.
engine::Vec2 alongPolyline(const std::vector<engine::Vec2>& points, double fraction) {
    // Needs at least one point: front() and back() are undefined on an empty vector. touchPath()
    // checks this before it calls.
    if (points.size() == 1) return points.front();
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) total += points[i - 1].distance(points[i]);
    // Covers a path whose points all coincide, which has no length to divide.
    if (total <= 0.0 || fraction >= 1.0) return points.back();
    double remaining = fraction * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double segment = points[i - 1].distance(points[i]);
        // For (0,0), (100,0), (100,300) and fraction 0.5 the total is 400 and 200 remain; the
        // first segment uses up 100, and the last 100 are a third of the second, giving (100,100).
        // The length test keeps repeated points from dividing by zero.
        if (remaining <= segment && segment > 0.0) {
            const float t = static_cast<float>(remaining / segment);
            return points[i - 1] + (points[i] - points[i - 1]) * t;
        }
        remaining -= segment;
    }
    // Reached when rounding leaves a tiny remainder after the last segment.
    return points.back();
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// A node counts as within itself, which touchProblem() relies on when it skips relatives.
bool isWithin(const engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

std::string describe(const engine::Node* node) {
    return node->getName().empty() ? std::string("an unnamed node") : "'" + node->getName() + "'";
}

// The game's popup that holds `node`, or null. What a popup shows (its dimmed screen, its
// panel) takes every touch below it.
const engine::Node* popupOf(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (dynamic_cast<const RingAlert*>(n) || dynamic_cast<const RingAlertExtra*>(n) ||
            dynamic_cast<const RingAlert_MoreGame*>(n))
            return n;
    return nullptr;
}

// A node that claims a touch at a point of its box and keeps it from what lies below.
bool takesTouches(const engine::Node* node) {
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(node)) {
        // An item counts only when its direct parent is a menu, and that menu must be enabled as
        // well as the item.
        const auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
        return item->isEnabled() && menu && menu->isEnabled();
    }
    if (const auto* widget = dynamic_cast<const engine::Widget*>(node)) return widget->isEnabled() && widget->isTouchEnabled();
    return false;
}

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

}  // namespace

std::string formatEvent(const Event& event) {
    // The time is padded to eight places so that log lines align: 12.5 becomes "[  12.500] ".
    char time[32];
    std::snprintf(time, sizeof time, "[%8.3f] ", event.time);
    return time + event.category + ' ' + event.text;
}

// The order matters: the game's globals are reset before anything runs, the sinks are set before
// the engine starts so that its start is recorded too, and the launch comes last because it needs
// a running engine.
Session::Session(SessionOptions options) : options_(std::move(options)), observer_(options_.onEvent) {
    // A fresh process as far as the game can tell: the globals at their load values.
    resetGameState();
    if (options_.writablePath.empty()) {
        // mkdtemp() writes the chosen name over the X's, so this must be a writable array and not
        // a string literal. If it fails the path stays empty and the folder is not marked as
        // owned, so the destructor removes nothing.
        char pattern[] = "/tmp/game-session-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        writablePath_ = made ? made : "";
        ownsWritable_ = made != nullptr;
    } else {
        // Trailing slashes go because writableFile() adds its own; a lone "/" is kept.
        writablePath_ = options_.writablePath;
        while (writablePath_.size() > 1 && writablePath_.back() == '/') writablePath_.pop_back();
    }

    engine::setTraceSink([this](double time, const std::string& category, const std::string& text) {
        record(time, category, text);
    });
    engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        logLines_.push_back(line);
        // Once full, the oldest line makes room, so logged() can find only what is still kept.
        if (logLines_.size() > options_.keptPerCategory) logLines_.pop_front();
    });

    engine::EngineConfig config;
    config.assetRoot = options_.assetRoot.empty() ? std::string(ASSET_PACK_DIR) : options_.assetRoot;
    config.writablePath = writablePath_;
    config.seed = options_.seed;
    config.visibleSize = options_.visibleSize;
    engine::startEngine(config);
    engineUp_ = true;
    if (options_.launch) launch();
}

// The engine goes down while the sinks are still set, so what it reports on its way out is
// recorded. The sinks are cleared next, since they hold a pointer to this object, and the folder
// goes last, when the engine no longer uses it. The error code keeps a failed removal from
// throwing out of a destructor.
Session::~Session() {
    shutdown();
    engine::setTraceSink(nullptr);
    engine::setLogSink(nullptr);
    if (ownsWritable_ && !options_.keepWritable) {
        std::error_code ignored;
        fs::remove_all(writablePath_, ignored);
    }
}

void Session::launch() {
    gameStartup();
    gameLaunch();
}

void Session::shutdown() {
    // Makes a second call harmless: a caller may shut down early, and the destructor then skips
    // this.
    if (!engineUp_) return;
    // Must be read before the engine goes down; missingAssets() answers from this copy afterwards.
    missingAtShutdown_ = engine::files().missingAssets();
    engine::shutdownEngine();
    engineUp_ = false;
}

void Session::record(double time, const std::string& category, const std::string& text) {
    Event event{time, category, text};
    {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        // Each category has its own bounded queue, so a busy one cannot push out the few events of
        // a quiet one. The order number is shared by all categories, which lets events() merge
        // them again.
        std::deque<Kept>& kept = kept_[category];
        kept.push_back({nextOrder_++, event});
        if (kept.size() > options_.keptPerCategory) kept.pop_front();
    }
    // The events lock is already released here, so an observer may call events() or texts(). It
    // runs under the observer lock, so it must not call setEventObserver() or cause another trace
    // event on this thread, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(observerMutex_);
    if (observer_) observer_(event);
}

void Session::setEventObserver(std::function<void(const Event&)> observer) {
    std::lock_guard<std::mutex> lock(observerMutex_);
    observer_ = std::move(observer);
}

// --- time ---

void Session::frames(int count) {
    if (!engineUp_) return;
    for (int i = 0; i < count; ++i) {
        // Done before the tick, so that an answer arriving during the wait can be handled in this
        // same frame.
        if (options_.webAnswerWaitMs > 0) waitForWebAnswer();
        engine::director().tick(kFrameSeconds);
        // Observers run after the tick and so see the finished frame; the single observer comes
        // first, then the watchers in the order they were added.
        if (frameObserver_) frameObserver_();
        for (std::size_t w = 0; w < frameWatchers_.size(); ++w) frameWatchers_[w].second();
    }
}

int Session::watchFrames(std::function<void()> watcher) {
    // Ids come from a counter that only goes up, so the id of a removed watcher is not handed out
    // again and removing it twice does no harm.
    frameWatchers_.emplace_back(++nextFrameWatcher_, std::move(watcher));
    return nextFrameWatcher_;
}

void Session::unwatchFrames(int id) {
    frameWatchers_.erase(std::remove_if(frameWatchers_.begin(), frameWatchers_.end(),
                                        [id](const auto& watcher) { return watcher.first == id; }),
                         frameWatchers_.end());
}

void Session::waitForWebAnswer() const {
    // This wait is in real time, because a request is answered outside the game's clock. It ends
    // as soon as nothing is pending, a task is queued for the frame, or the limit passes; the
    // limit applies afresh to every frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.webAnswerWaitMs);
    while (engine::httpClient().pendingRequests() > 0 && engine::frameTasks().empty() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Session::advance(double seconds) { frames(framesFor(seconds)); }

bool Session::advanceInBackground(double seconds) {
    if (!engineUp_ || !inBackground_) return false;
    engine::Director& director = engine::director();
    // Animation is switched on only for these frames and stopped again if it was stopped before,
    // so the game is left as the background call put it.
    const bool animating = director.isAnimating();
    director.startAnimation();
    advance(seconds);
    if (!animating) director.stopAnimation();
    return true;
}

bool Session::waitUntil(const std::function<bool()>& condition, double timeout) {
    const int limit = framesFor(timeout);
    // The condition is tested before the first frame and again after the last. A timeout of 2.0 s
    // allows 120 frames and 121 tests, and a timeout of 0 tests once without moving time.
    for (int i = 0;; ++i) {
        if (condition()) return true;
        if (i >= limit || !engineUp_) return false;
        frames(1);
    }
}

bool Session::waitForScene(const std::string& scene, double timeout) {
    return waitUntil([this, &scene] { return sceneName() == scene && !engine::director().isTransitioning(); }, timeout);
}

double Session::time() const { return engineUp_ ? engine::director().clock().seconds : 0.0; }

std::uint64_t Session::frameCount() const { return engineUp_ ? engine::director().clock().frame : 0; }

// --- the scene and its nodes ---

engine::Scene* Session::scene() const { return engineUp_ ? engine::director().getRunningScene() : nullptr; }

std::string Session::sceneName() const {
    engine::Scene* running = scene();
    return running ? running->getName() : std::string();
}

// Each part of the path may lie at any depth below the one before it, so "a/b" also finds a b
// several levels under a. The scene itself is the starting point and is not matched by name. Null
// means no scene, an empty path or a part that nothing fits.
engine::Node* Session::find(const std::string& nameOrPath) const {
    engine::Scene* root = scene();
    const std::vector<std::string> parts = splitPath(nameOrPath);
    if (!root || parts.empty()) return nullptr;

    // Every chain of names that fits the path, not only the first: a segment shared by
    // several nodes must not hide the one under which the rest of the path lies.
    std::vector<engine::Node*> current{root};
    for (const std::string& part : parts) {
        std::vector<engine::Node*> next;
        // Bases can lie inside one another, so the same node may be reached twice; the set keeps
        // it from being listed twice.
        std::unordered_set<engine::Node*> seen;
        for (engine::Node* base : current) {
            engine::inspectTree(base, [&](engine::Node* node) {
                if (node != base && node->getName() == part && seen.insert(node).second) next.push_back(node);
            });
        }
        if (next.empty()) return nullptr;
        current = std::move(next);
    }
    if (current.size() == 1) return current.front();

    // Several nodes fit, so the one drawn last wins, and a visible one is preferred over any
    // hidden one. A hidden node is returned only if all of them are hidden, which is why isShown()
    // still has to check visibility.
    std::unordered_map<engine::Node*, std::size_t> rank;
    const std::vector<engine::Node*> order = engine::drawOrder(root);
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    engine::Node* topVisible = nullptr;
    engine::Node* top = nullptr;
    for (engine::Node* node : current) {
        if (!top || rank[node] > rank[top]) top = node;
        if (node->isVisibleInTree() && (!topVisible || rank[node] > rank[topVisible])) topVisible = node;
    }
    return topVisible ? topVisible : top;
}

bool Session::isShown(const std::string& nameOrPath) const {
    const engine::Node* node = find(nameOrPath);
    return node && node->isVisibleInTree();
}

// Gives the reason why a touch at `world` would not reach the node, or an empty string if none was
// found. The checks go from the node outwards: visibility, screen edges, clipping by ancestors,
// then whatever is drawn on top.
std::string Session::touchProblem(const engine::Node* node, engine::Vec2 world) const {
    engine::Scene* root = scene();
    if (!node || !root) return "no such node in the running scene";
    const engine::Node* hidden = nullptr;
    // The walk goes on to the root and overwrites the result, so the outermost hidden node is the
    // one reported.
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) hidden = n;
    if (hidden == node) return "it is hidden";
    if (hidden) return "it is hidden: " + describe(hidden) + " above it is hidden";
    const engine::Size screen = options_.visibleSize;
    if (world.x < 0 || world.y < 0 || world.x > screen.width || world.y > screen.height)
        return "the point is off the screen";
    for (const engine::Node* n = node->getParent(); n; n = n->getParent()) {
        engine::Rect clip;
        // The clip rectangle is tested in the clipping node's own space, so the world point is
        // converted for each ancestor.
        if (n->getClippingRect(clip) && !clip.containsPoint(n->convertToNodeSpace(world)))
            return "it is clipped there by " + describe(n);
    }
    // What is drawn above it, top-most first.
    const std::vector<engine::Node*> order = engine::drawOrder(root);
    // Walks from the front to the back and stops at the node itself, as things drawn before it
    // cannot cover it. Its own ancestors and descendants are passed over.
    for (auto it = order.rbegin(); it != order.rend() && *it != node; ++it) {
        const engine::Node* above = *it;
        if (isWithin(above, node) || isWithin(node, above) || !above->isVisibleInTree() ||
            !worldBox(above).containsPoint(world))
            continue;
        // A popup blocks with any visible sprite, even one that is no button. This does not apply
        // when the node belongs to that same popup, or its own panel would count as cover.
        const engine::Node* popup = popupOf(above);
        if (popup && !isWithin(node, popup) && dynamic_cast<const engine::Sprite*>(above) && above->getOpacity() > 0)
            return "it is covered by the popup " + describe(popup);
        if (takesTouches(above)) return "it is covered there by " + describe(above);
    }
    return std::string();
}

// --- geometry ---

engine::Vec2 Session::designToWorld(engine::Vec2 design) const {
    // The two axes scale separately, so half the design width lands on half the visible width
    // whatever the screen's shape.
    return {design.x * options_.visibleSize.width / kDesignWidth, design.y * options_.visibleSize.height / kDesignHeight};
}

engine::Vec2 Session::centreOf(const engine::Node* node) {
    if (!node) return {};
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

engine::Vec2 Session::offsetFromCentre(const engine::Node* node, engine::Vec2 offset) {
    if (!node) return {};
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2 + offset.x, size.height / 2 + offset.y});
}

// Fractions refer to the bounding box in the parent's space, unlike offsetFromCentre(), which
// measures in the node's own space and so follows its scale and rotation. Without a parent the box
// is taken as world coordinates.
engine::Vec2 Session::withinBox(const engine::Node* node, float fx, float fy) {
    if (!node) return {};
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 inParent(box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy);
    return node->getParent() ? node->getParent()->convertToWorldSpace(inParent) : inParent;
}

engine::Vec2 Session::worldToDesign(engine::Vec2 world) const {
    return {world.x * kDesignWidth / options_.visibleSize.width, world.y * kDesignHeight / options_.visibleSize.height};
}

engine::Vec2 Session::worldToView(engine::Vec2 world) const {
    // View y runs down from the top: on a screen 640 high, world y 100 is view y 540.
    return {world.x, options_.visibleSize.height - world.y};
}

// --- input ---

void Session::queueTouch(int finger, engine::Vec2 world, bool ending, bool cancelled) {
    engine::EventDispatcher& events = engine::director().eventDispatcher();
    const engine::Vec2 view = worldToView(world);
    if (!ending) {
        // Whether this is a begin or a move depends on the finger being in the map already. Its
        // last world point is kept there so that touchUp() and touchCancel() can end the touch
        // where it was.
        if (fingers_.count(finger)) {
            events.queueTouchMoved(finger, view);
        } else {
            events.queueTouchBegan(finger, view);
        }
        fingers_[finger] = world;
    } else {
        if (cancelled) {
            events.queueTouchCancelled(finger, view);
        } else {
            events.queueTouchEnded(finger, view);
        }
        fingers_.erase(finger);
    }
    // One frame per touch event, so the game sees every step of a gesture in a frame of its own.
    frames(1);
}

bool Session::touchDown(int finger, engine::Vec2 world) {
    if (!engineUp_ || finger < 0 || finger >= kFingers || isDown(finger)) return false;
    queueTouch(finger, world, false, false);
    return true;
}

bool Session::touchMoveTo(int finger, engine::Vec2 world, double seconds) {
    if (!engineUp_ || !isDown(finger)) return false;
    // Must be a copy: queueTouch() overwrites the stored point on each pass, and the steps are
    // measured from the start. For 0.1 s there are 6 moves, the third of them halfway.
    const engine::Vec2 from = fingers_[finger];
    const int moves = std::max(1, framesFor(seconds));
    for (int i = 1; i <= moves; ++i) queueTouch(finger, from + (world - from) * (static_cast<float>(i) / moves), false, false);
    return true;
}

bool Session::touchUp(int finger) {
    if (!engineUp_ || !isDown(finger)) return false;
    queueTouch(finger, fingers_[finger], true, false);
    return true;
}

bool Session::touchCancel(int finger) {
    if (!engineUp_ || !isDown(finger)) return false;
    queueTouch(finger, fingers_[finger], true, true);
    return true;
}

// The lowest free number, or -1 when all are down, so a gesture can run while a script holds other
// fingers.
int Session::freeFinger() const {
    for (int finger = 0; finger < kFingers; ++finger)
        if (!isDown(finger)) return finger;
    return -1;
}

// Takes moveFrames + 2 frames, one each for the press and the release: a tap takes 2 and a drag of
// 0.5 s takes 32. With no points or no free finger it does nothing and reports nothing.
void Session::touchPath(const std::vector<engine::Vec2>& worldPoints, int moveFrames) {
    const int finger = freeFinger();
    if (!engineUp_ || worldPoints.empty() || finger < 0) return;
    queueTouch(finger, worldPoints.front(), false, false);
    for (int i = 1; i <= moveFrames; ++i) {
        const double fraction = static_cast<double>(i) / moveFrames;
        queueTouch(finger, alongPolyline(worldPoints, fraction), false, false);
    }
    queueTouch(finger, worldPoints.back(), true, false);
}

void Session::tapAt(engine::Vec2 world) { touchPath({world}, 0); }

void Session::dragBetween(engine::Vec2 from, engine::Vec2 to, double seconds) {
    touchPath({from, to}, std::max(1, framesFor(seconds)));
}

void Session::strokeThrough(const std::vector<engine::Vec2>& worldPoints, double seconds) {
    touchPath(worldPoints, std::max(1, framesFor(seconds)));
}

bool Session::present(const engine::Node* node, const char* gesture) const {
    if (!node) engine::log("driver: %s on a missing node", gesture);
    return node != nullptr;
}

void Session::stroke(const engine::Node* node, const std::vector<engine::Vec2>& designPoints, double seconds) {
    if (!present(node, "stroke")) return;
    // The centre is already in world space, while the given points are in design units and are
    // converted one by one.
    std::vector<engine::Vec2> points{centreOf(node)};
    for (const engine::Vec2& point : designPoints) points.push_back(designToWorld(point));
    strokeThrough(points, seconds);
}

void Session::keyRelease(int keyCode) {
    if (!engineUp_) return;
    engine::director().eventDispatcher().queueKeyReleased(keyCode);
    frames(1);
}

void Session::keyBack() { keyRelease(engine::kKeyBack); }

// --- calls by name ---

bool Session::host(const std::string& method) {
    const Registry& calls = hostNativeCalls();
    const auto it = calls.find(method);
    if (it == calls.end()) return false;
    it->second();
    // Runs one frame after the call, so that work it left for the next frame is done on return.
    // False means only that the name is unknown.
    frames(1);
    return true;
}

bool Session::go(const std::string& operation) {
    const Registry& known = operations();
    const auto it = known.find(operation);
    if (it == known.end()) return false;
    it->second();
    frames(1);
    return true;
}

// --- life cycle ---

void Session::background() {
    engine::Application* application = engine::Application::getInstance();
    if (!engineUp_ || !application) return;
    application->applicationDidEnterBackground();
    // Committed after the game's own handler, so that values the handler stores are written too.
    engine::store().commit();
    inBackground_ = true;
}

void Session::foreground() {
    engine::Application* application = engine::Application::getInstance();
    if (!engineUp_ || !application) return;
    application->applicationWillEnterForeground();
    inBackground_ = false;
}

// --- what happened ---

std::vector<Event> Session::events() const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    // Pointers into the queues are enough for sorting, as the lock is held until the copies are
    // made. Sorting by order number rather than by time keeps events of the same frame in the
    // order they happened.
    std::vector<const Kept*> all;
    for (const auto& entry : kept_)
        for (const Kept& kept : entry.second) all.push_back(&kept);
    std::sort(all.begin(), all.end(), [](const Kept* a, const Kept* b) { return a->order < b->order; });
    std::vector<Event> out;
    out.reserve(all.size());
    for (const Kept* kept : all) out.push_back(kept->event);
    return out;
}

std::vector<std::string> Session::eventLog() const {
    std::vector<std::string> lines;
    for (const Event& event : events()) lines.push_back(formatEvent(event));
    return lines;
}

std::vector<std::string> Session::texts(const std::string& category) const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    std::vector<std::string> out;
    const auto it = kept_.find(category);
    if (it == kept_.end()) return out;
    for (const Kept& kept : it->second) out.push_back(kept.event.text);
    return out;
}

std::vector<std::string> Session::logLines() const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    return {logLines_.begin(), logLines_.end()};
}

bool Session::logged(const std::string& part) const {
    for (const std::string& line : logLines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> Session::hostCalls() const { return texts("host"); }

bool Session::hostCalled(const std::string& method) const {
    for (const std::string& call : hostCalls()) {
        // Either the whole text is the method or a space follows it, so asking for "show" does not
        // match a call to "showAll".
        if (call == method || startsWith(call, method + ' ')) return true;
    }
    return false;
}

std::vector<std::string> Session::missingAssets() const {
    return engineUp_ ? engine::files().missingAssets() : missingAtShutdown_;
}

std::vector<std::string> Session::writtenFiles() const { return texts("file"); }

// Compares whole texts, with and without the loop mark, so the file must be named just as it was
// traced. Only events still kept are searched.
bool Session::soundRequested(const std::string& file) const {
    for (const std::string& text : texts("sound")) {
        if (text == "effect " + file || text == "effect " + file + " loop") return true;
    }
    for (const std::string& text : texts("music")) {
        if (text == "play " + file || text == "play " + file + " loop") return true;
    }
    return false;
}

// --- the writable folder ---

std::string Session::writableFile(const std::string& name) const {
    // An absolute path is used as it is; other names are taken relative to the writable folder.
    if (!name.empty() && name[0] == '/') return name;
    return writablePath_ + '/' + name;
}

bool Session::fileExists(const std::string& name) const {
    std::error_code error;
    return fs::is_regular_file(writableFile(name), error);
}

bool Session::copyWritableTo(const std::string& destination) const {
    std::error_code error;
    // A folder that already exists is no error. Files of the same name are overwritten below, and
    // others in the destination stay.
    fs::create_directories(destination, error);
    if (error) return false;
    fs::copy(writablePath_, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return !error;
}

// Needs no session, so it asks the engine itself whether it runs before touching the director. The
// first child of the scene that is a step wins; null if there is none.
LevelFrame* runningStep() {
    if (!engine::engineRunning()) return nullptr;
    engine::Scene* scene = engine::director().getRunningScene();
    if (!scene) return nullptr;
    for (const engine::NodePtr& child : scene->getChildren())
        if (auto* step = dynamic_cast<LevelFrame*>(child.get())) return step;
    return nullptr;
}

}  // namespace driver
