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
#include "engine/http_client.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/task_queue.h"
#include "engine/trace.h"
#include "tools/driver/registry.h"

#ifndef ASSET_PACK_DIR
#error "ASSET_PACK_DIR (the generated asset pack) is not set by the build"
#endif

namespace driver {
namespace {

namespace fs = std::filesystem;

constexpr int kTouchId = 0;

int framesFor(double seconds) { return static_cast<int>(std::llround(std::max(0.0, seconds) * 60.0)); }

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
    if (points.size() == 1) return points.front();
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) total += points[i - 1].distance(points[i]);
    if (total <= 0.0 || fraction >= 1.0) return points.back();
    double remaining = fraction * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double segment = points[i - 1].distance(points[i]);
        if (remaining <= segment && segment > 0.0) {
            const float t = static_cast<float>(remaining / segment);
            return points[i - 1] + (points[i] - points[i - 1]) * t;
        }
        remaining -= segment;
    }
    return points.back();
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

std::string formatEvent(const Event& event) {
    char time[32];
    std::snprintf(time, sizeof time, "[%8.3f] ", event.time);
    return time + event.category + ' ' + event.text;
}

Session::Session(SessionOptions options) : options_(std::move(options)), observer_(options_.onEvent) {
    // A fresh process as far as the game can tell: the globals at their load values.
    resetGameState();
    if (options_.writablePath.empty()) {
        char pattern[] = "/tmp/game-session-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        writablePath_ = made ? made : "";
        ownsWritable_ = made != nullptr;
    } else {
        writablePath_ = options_.writablePath;
        while (writablePath_.size() > 1 && writablePath_.back() == '/') writablePath_.pop_back();
    }

    engine::setTraceSink([this](double time, const std::string& category, const std::string& text) {
        record(time, category, text);
    });
    engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        logLines_.push_back(line);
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
    if (!engineUp_) return;
    missingAtShutdown_ = engine::files().missingAssets();
    engine::shutdownEngine();
    engineUp_ = false;
}

void Session::record(double time, const std::string& category, const std::string& text) {
    Event event{time, category, text};
    std::function<void(const Event&)> observer;
    {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        events_.push_back(event);
        observer = observer_;
    }
    if (observer) observer(event);
}

void Session::setEventObserver(std::function<void(const Event&)> observer) {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    observer_ = std::move(observer);
}

// --- time ---

void Session::frames(int count) {
    if (!engineUp_) return;
    for (int i = 0; i < count; ++i) {
        if (options_.webAnswerWaitMs > 0) waitForWebAnswer();
        engine::director().tick(kFrameSeconds);
    }
}

void Session::waitForWebAnswer() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.webAnswerWaitMs);
    while (engine::httpClient().pendingRequests() > 0 && engine::frameTasks().empty() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Session::advance(double seconds) { frames(framesFor(seconds)); }

bool Session::waitUntil(const std::function<bool()>& condition, double timeout) {
    const int limit = framesFor(timeout);
    for (int i = 0;; ++i) {
        if (condition()) return true;
        if (i >= limit || !engineUp_) return false;
        frames(1);
    }
}

double Session::time() const { return engineUp_ ? engine::director().clock().seconds : 0.0; }

std::uint64_t Session::frameCount() const { return engineUp_ ? engine::director().clock().frame : 0; }

// --- the scene and its nodes ---

engine::Scene* Session::scene() const { return engineUp_ ? engine::director().getRunningScene() : nullptr; }

std::string Session::sceneName() const {
    engine::Scene* running = scene();
    return running ? running->getName() : std::string();
}

engine::Node* Session::find(const std::string& nameOrPath) const {
    engine::Scene* root = scene();
    const std::vector<std::string> parts = splitPath(nameOrPath);
    if (!root || parts.empty()) return nullptr;

    // Every chain of names that fits the path, not only the first: a segment shared by
    // several nodes must not hide the one under which the rest of the path lies.
    std::vector<engine::Node*> current{root};
    for (const std::string& part : parts) {
        std::vector<engine::Node*> next;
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

// --- geometry ---

engine::Vec2 Session::designToWorld(engine::Vec2 design) const {
    return {design.x * options_.visibleSize.width / kDesignWidth, design.y * options_.visibleSize.height / kDesignHeight};
}

engine::Vec2 Session::centreOf(const engine::Node* node) {
    if (!node) return {};
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

engine::Vec2 Session::worldToView(engine::Vec2 world) const {
    return {world.x, options_.visibleSize.height - world.y};
}

// --- input ---

void Session::touchPath(const std::vector<engine::Vec2>& worldPoints, int moveFrames) {
    if (!engineUp_ || worldPoints.empty()) return;
    engine::EventDispatcher& events = engine::director().eventDispatcher();
    events.queueTouchBegan(kTouchId, worldToView(worldPoints.front()));
    frames(1);
    for (int i = 1; i <= moveFrames; ++i) {
        const double fraction = static_cast<double>(i) / moveFrames;
        events.queueTouchMoved(kTouchId, worldToView(alongPolyline(worldPoints, fraction)));
        frames(1);
    }
    events.queueTouchEnded(kTouchId, worldToView(worldPoints.back()));
    frames(1);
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
    engine::store().commit();
}

void Session::foreground() {
    engine::Application* application = engine::Application::getInstance();
    if (!engineUp_ || !application) return;
    application->applicationWillEnterForeground();
}

// --- what happened ---

std::vector<Event> Session::events() const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    return events_;
}

std::vector<std::string> Session::eventLog() const {
    std::vector<std::string> lines;
    for (const Event& event : events()) lines.push_back(formatEvent(event));
    return lines;
}

std::vector<std::string> Session::texts(const std::string& category) const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    std::vector<std::string> out;
    for (const Event& event : events_) {
        if (event.category == category) out.push_back(event.text);
    }
    return out;
}

std::vector<std::string> Session::logLines() const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    return logLines_;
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
        if (call == method || startsWith(call, method + ' ')) return true;
    }
    return false;
}

std::vector<std::string> Session::missingAssets() const {
    return engineUp_ ? engine::files().missingAssets() : missingAtShutdown_;
}

std::vector<std::string> Session::writtenFiles() const { return texts("file"); }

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
    if (!name.empty() && name[0] == '/') return name;
    return writablePath_ + '/' + name;
}

bool Session::fileExists(const std::string& name) const {
    std::error_code error;
    return fs::is_regular_file(writableFile(name), error);
}

bool Session::copyWritableTo(const std::string& destination) const {
    std::error_code error;
    fs::create_directories(destination, error);
    if (error) return false;
    fs::copy(writablePath_, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return !error;
}

}  // namespace driver
