/*
 * Carries out a parsed test script on a driver session and writes a log of the lines played, the
 * failures and the pictures. watch() registers the events that the checks ask about, then play()
 * takes the commands one by one and run() turns each into session calls or a check. Meanwhile the
 * session calls afterFrame() after each frame, which takes pictures of new scenes and notices the
 * end of the game, even in the middle of a command. Checks produce an Outcome without recording
 * anything; fail() counts a failure and, unless keepGoing is set, stops the script. current_ links
 * the two paths, as it tells failures and the frame callback which line is being played.
 */
#include "tools/runner/player.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/admob_helper.h"
#include "app/desktop_host.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/jni/jni_bridge.h"
#include "engine/key_value_store.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/system_services.h"
#include "engine/ui/widget.h"
#include "levels/frame/level_frame.h"
#include "tools/driver/game_state_table.h"
#include "tools/driver/monkey.h"
#include "tools/driver/registry.h"
#include "tools/runner/shot_writer.h"

namespace runner {
namespace {

// Thrown from the frame observer when the game ends during a line: no further frame of it runs.
struct GameEnded {};

// Scripts give decimal numbers while nodes may hold rounded ones: 0.1 as a float is about
// 0.1000000015, so an exact comparison would fail.
constexpr double kScaleTolerance = 0.001;
constexpr double kRotationTolerance = 0.01;

// Takes just the keys of a registry, which is the form parseScript wants for the names a script
// may use.
std::vector<std::string> namesOf(const driver::Registry& registry) {
    std::vector<std::string> names;
    for (const auto& entry : registry) names.push_back(entry.first);
    return names;
}

// One decimal, for messages only: 12.34 becomes "12.3". Comparisons use the unrounded values.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string timeText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Pads the time to eight characters so that the log lines up: 1.5 gives "[   1.500] ".
std::string stamp(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "[%8.3f] ", seconds);
    return text;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test must come first: the sizes are unsigned, so a suffix longer than the text
    // would make the subtraction wrap round.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The picture a sprite or an image item shows; false for other nodes.
bool pictureOf(const engine::Node* node, std::string& picture) {
    // A menu item is replaced by its normal image, whatever state it is in. If it has none, the
    // cast below gets null and the function returns false.
    if (const auto* item = dynamic_cast<const engine::MenuItemImage*>(node)) node = item->getNormalImage();
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite) return false;
    picture = sprite->getPictureName();
    return true;
}

// The node's own input switch (a step's: its touch listener); false for nodes without one.
bool enabledSwitch(const engine::Node* node, bool& enabled) {
    if (const auto* step = dynamic_cast<const LevelFrame*>(node)) {
        // A step without a listener counts as having a switch that is off, so it can be checked as
        // disabled.
        enabled = step->touchListener && step->touchListener->isEnabled();
        return true;
    }
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(node)) {
        enabled = item->isEnabled();
        return true;
    }
    if (const auto* menu = dynamic_cast<const engine::Menu*>(node)) {
        enabled = menu->isEnabled();
        return true;
    }
    if (const auto* widget = dynamic_cast<const engine::Widget*>(node)) {
        // A widget takes input only with both flags on, so either one being off reads as disabled.
        enabled = widget->isEnabled() && widget->isTouchEnabled();
        return true;
    }
    return false;
}

// true/false a bool, a whole number an int, a decimal a float, else a text.
void storeValue(engine::KeyValueStore& store, const std::string& key, const std::string& value) {
    // The order of the attempts decides the type: "12" becomes an int, "1.5" stops strtol at the
    // point and becomes a float, and "2147483648" does not fit an int and is stored as a float
    // too. The empty string, "nan" and "inf" end up as text.
    if (value == "true" || value == "false") {
        store.setBool(key, value == "true");
        return;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise turn a good number away.
    errno = 0;
    const long whole = std::strtol(value.c_str(), &end, 10);
    // The empty string needs its own test, because strtol stops at its terminator just as it does
    // after a full number. The lower limit is written as a subtraction because 2147483648L does
    // not fit where long has 32 bits.
    if (!value.empty() && *end == '\0' && errno == 0 && whole >= -2147483647L - 1 && whole <= 2147483647L) {
        store.setInt(key, static_cast<int>(whole));
        return;
    }
    const float real = std::strtof(value.c_str(), &end);
    if (!value.empty() && *end == '\0' && std::isfinite(real)) {
        store.setFloat(key, real);
        return;
    }
    store.setString(key, value);
}

// The answer a `host WHAT on|off` line sets (the names tools/runner/script.h lists).
desktop_host::Answer hostAnswer(const std::string& what) {
    if (what == "interstitial") return desktop_host::Answer::InterstitialReady;
    if (what == "video") return desktop_host::Answer::VideoReady;
    if (what == "watched") return desktop_host::Answer::VideoWatched;
    if (what == "closes-app") return desktop_host::Answer::ClosesApp;
    // The fallback for every name not matched above, so a new kind of answer needs its own line
    // before this one.
    return desktop_host::Answer::Online;
}

}  // namespace

ParseResult parseGameScript(const std::string& text) {
    return parseScript(text, namesOf(driver::hostNativeCalls()), namesOf(driver::operations()),
                       driver::gameStateNames(), AdmobHelper::hostMethodNames());
}

// The frame callback keeps a pointer to this object, so the player must stay at one address until
// the destructor removes the watch. shots_ stays null when no pictures are wanted, and the picture
// methods test it for that.
Player::Player(driver::Session& session, EventWatch& events, std::ostream& out, PlayerOptions options)
    : session_(session), events_(events), out_(out), options_(std::move(options)),
      frameWatch_(session.watchFrames([this] { afterFrame(); })) {
    if (options_.shots) shots_ = std::make_unique<ShotWriter>();
}

Player::~Player() {
    // The watch goes first so that no frame can call into a player being destroyed. finish() may
    // still write failures, so the output stream has to outlive the player.
    session_.unwatchFrames(frameWatch_);
    finish();
}

// Call this before play(), so that events from before a check's line can be counted. The arguments
// given to add() must be the same as in evaluateEvent(), with -1 meaning no window; change both
// together.
void Player::watch(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        const Check& check = command.check;
        if ((command.kind == CommandKind::Expect || command.kind == CommandKind::WaitUntil) &&
            check.kind == CheckKind::Event)
            events_.add(check.name, check.value, check.scope == EventScope::Window ? check.window : -1.0);
    }
}

bool Player::play(const std::vector<Command>& commands) {
    for (const Command& command : commands)
        if (!play(command)) return false;
    return true;
}

// Returns false once the script must stop, not whenever a line fails: with keepGoing set, a failed
// line still returns true.
bool Player::play(const Command& command) {
    if (stopped_) return false;
    // After the end, commands that act on the game fail without being tried, each with its own
    // message. Other kinds still run, so checks can look at what the game left behind.
    if (gameEnded_ && isStep(command.kind)) {
        ++failures_;
        out_ << "FAILED line " << command.line << ": not played, the game has ended (" << command.text << ")\n";
        if (!options_.keepGoing) stopped_ = true;
        return !stopped_;
    }
    current_ = &command;
    out_ << stamp(session_.time()) << "script " << command.text << '\n';
    // Event checks measure from this time. Only steps move it, so several checks after one tap all
    // refer to that tap.
    if (isStep(command.kind)) events_.startStep(session_.time());
    try {
        run(command);
    } catch (const GameEnded&) {
        // The rest of the line is not played.
    }
    current_ = nullptr;
    return !stopped_;
}

void Player::afterFrame() {
    if (everyScene_) shootNewScenes();
    // Thrown only while a command is being played, since play() is what catches it; when something
    // else drives the session, the end is just noted. gameEnded_ lets this happen once, so later
    // commands are not interrupted again.
    if (!gameEnded_ && noticeEnd() && current_) throw GameEnded{};
}

bool Player::noticeEnd() {
    std::string how;
    // Asked before the other signs of an end, so when both hold, the log gives the closing by the
    // host as the reason.
    if (engine::jni::javaVm() && desktop_host::takeAppClosed()) {
        how = "the host closed the app after its interstitial";
    } else if (engine::systemServices().endRequested() || engine::director().isEnded()) {
        const bool hostCalled = current_ && current_->kind == CommandKind::Host && current_->name == "endGame";
        how = hostCalled ? "the host called endGame" : "the game ended itself";
    } else {
        return false;
    }
    gameEnded_ = true;
    // The frame it came in started one frame ago, the time its events carry.
    const double at = std::max(0.0, session_.time() - driver::kFrameSeconds);
    out_ << "runner: the game ended at " << timeText(at) << " s: " << how;
    if (current_) out_ << " (line " << current_->line << ": " << current_->text << ")";
    out_ << '\n';
    return true;
}

void Player::run(const Command& command) {
    const int finger = command.finger;
    engine::Vec2 from, to;
    switch (command.kind) {
        case CommandKind::Wait: session_.advance(command.seconds); break;
        case CommandKind::WaitBackground:
            if (!session_.advanceInBackground(command.seconds)) fail("the game is in the foreground (background first)");
            break;
        case CommandKind::WaitUntil: {
            // The check is repeated until it holds or the time is up. The condition gives back
            // only yes or no, so after a timeout it is evaluated once more to get the texts for
            // the message.
            const bool held = session_.waitUntil([&] { return evaluate(command.check).ok; }, command.seconds);
            if (!held) {
                Outcome outcome = evaluate(command.check);
                outcome.expected += " within " + number(command.seconds) + " s";
                fail(outcome);
            }
            break;
        }
        case CommandKind::Tap:
            // The tests run left to right and each reports its own failure, so a touch that cannot
            // be made is skipped without a second message.
            if (freeFinger() && resolve(command.from, true, from)) session_.tapAt(from);
            break;
        case CommandKind::Drag:
            // Only the start must be touchable. The end is merely a place to move to and may be
            // covered or disabled.
            if (freeFinger() && resolve(command.from, true, from) && resolve(command.to, false, to))
                session_.dragBetween(from, to, command.seconds);
            break;
        // The first point comes from a target and is already in world coordinates, while the
        // others are design coordinates and must be converted before they join it.
        case CommandKind::Stroke: {
            if (!freeFinger() || !resolve(command.from, true, from)) break;
            std::vector<engine::Vec2> points{from};
            for (const engine::Vec2& p : command.points) points.push_back(session_.designToWorld(p));
            session_.strokeThrough(points, command.seconds);
            break;
        }
        case CommandKind::Down:
            if (session_.isDown(finger)) fail("finger " + std::to_string(finger) + " is down already");
            else if (resolve(command.from, true, from)) session_.touchDown(finger, from);
            break;
        case CommandKind::Move:
            if (!session_.isDown(finger)) fail("finger " + std::to_string(finger) + " is not down");
            else if (resolve(command.from, false, to)) session_.touchMoveTo(finger, to, command.seconds);
            break;
        case CommandKind::Up:
        case CommandKind::Cancel:
            if (!session_.isDown(finger)) fail("finger " + std::to_string(finger) + " is not down");
            else if (command.kind == CommandKind::Up) session_.touchUp(finger);
            else session_.touchCancel(finger);
            break;
        case CommandKind::KeyBack: session_.keyBack(); break;
        case CommandKind::Background: session_.background(); break;
        case CommandKind::Foreground: session_.foreground(); break;
        case CommandKind::Host: session_.host(command.name); break;
        case CommandKind::HostAnswer:
            // The answers are for the Java side, so without a Java machine the line fails instead
            // of passing without effect.
            if (!engine::jni::javaVm()) fail("no Java host runs to answer");
            else desktop_host::setAnswer(hostAnswer(command.name), command.value == "on");
            break;
        case CommandKind::HostLacks:
            if (!engine::jni::javaVm()) fail("no Java host runs to lack a method");
            else desktop_host::lackMethod(command.name);
            break;
        case CommandKind::Go: session_.go(command.name); break;
        case CommandKind::Shot: shot(command.name); break;
        case CommandKind::Expect: {
            const Outcome outcome = evaluate(command.check);
            if (!outcome.ok) fail(outcome);
            break;
        }
        case CommandKind::SetKey: setKey(command.name, command.value); break;
        case CommandKind::SetState: {
            const std::string why = driver::writeGameState(command.name, command.value);
            if (!why.empty()) fail(why);
            break;
        }
        case CommandKind::Nodes: printNodes(command.name); break;
        case CommandKind::Monkey: {
            if (session_.inBackground()) {
                fail("the game is in the background (foreground first)");
                break;
            }
            // A seed in the script wins over the one from the options. The one used is printed
            // below, so that it can be given again for another run.
            const std::uint32_t seed = command.hasSeed ? command.seed : options_.seed;
            const driver::MonkeyCounts counts = driver::playMonkey(session_, command.seconds, seed);
            out_ << stamp(session_.time()) << "monkey: " << counts.total() << " moves (" << counts.taps << " taps, "
                 << counts.drags << " drags, " << counts.strokes << " strokes, " << counts.keys << " back keys, "
                 << counts.trips << " trips to the background) from seed " << seed << '\n';
            break;
        }
    }
}

// --- targets ---

bool Player::freeFinger() {
    // Taps, drags and strokes name no finger and leave the choice to the session, so one must be
    // free beforehand. A negative number means none is.
    if (session_.freeFinger() >= 0) return true;
    fail("every finger is down");
    return false;
}

// Turns a target into world coordinates, or reports the failure itself and returns false, in which
// case callers must not use world. A plain point is taken as it is, with no test of what lies
// there.
bool Player::resolve(const Target& target, bool down, engine::Vec2& world) {
    if (target.kind == Target::Kind::Point) {
        world = session_.designToWorld(target.design);
        return true;
    }
    const engine::Node* node = session_.find(target.path);
    if (!node) {
        fail("no node '" + target.path + "' in the running scene " + session_.sceneName());
        return false;
    }
    switch (target.kind) {
        case Target::Kind::NodeOffset: world = driver::Session::offsetFromCentre(node, target.design); break;
        case Target::Kind::NodeFraction: world = driver::Session::withinBox(node, target.design.x, target.design.y); break;
        default: world = driver::Session::centreOf(node); break;
    }
    if (!down) return true;
    // The exact point is tested, not just the node, because a node may be reachable at one spot
    // and covered at another. An empty text means no problem.
    const std::string problem = session_.touchProblem(node, world);
    if (problem.empty()) return true;
    const engine::Vec2 design = session_.worldToDesign(world);
    fail("cannot touch '" + target.path + "' at " + number(design.x) + "," + number(design.y) + ": " + problem);
    return false;
}

// --- checks ---

Player::Outcome Player::evaluate(const Check& check) const {
    // Nothing is reported from here, as waitUntil may evaluate a check many times before it holds.
    // Cases that leave early rely on ok starting out false. The observed text is read only on
    // failure, so some cases fill it in without looking at the result.
    Outcome o;
    switch (check.kind) {
        case CheckKind::Scene: {
            // Entered and shown: its fade in is over.
            const std::string scene = session_.sceneName();
            const bool fading = session_.running() && engine::director().isTransitioning();
            o.ok = scene == check.name && !fading;
            o.expected = "scene " + check.name;
            o.observed = scene.empty() ? "no scene runs" : "scene " + scene + (fading ? " (fading in)" : "");
            break;
        }
        case CheckKind::Visible:
        case CheckKind::Hidden: {
            const bool wantShown = check.kind == CheckKind::Visible;
            o.expected = check.name + (wantShown ? " visible" : " hidden");
            const engine::Node* node = session_.find(check.name);
            // A missing node fails both checks, so a misspelt name cannot pass as hidden.
            if (!node) {
                o.observed = "no node '" + check.name + "' in the running scene " + session_.sceneName();
                break;
            }
            const bool shown = node->isVisibleInTree();
            o.ok = shown == wantShown;
            if (shown) {
                o.observed = "visible";
            } else {
                o.observed = session_.touchProblem(node, driver::Session::centreOf(node));
                if (o.observed.empty()) o.observed = "hidden";
            }
            break;
        }
        case CheckKind::Key: {
            engine::KeyValueStore& store = engine::store();
            o.expected = "key " + check.name + " = '" + check.value + "'";
            // Tells a key that was never stored from one that holds an empty text. The comparison
            // below is between texts, so the type of the stored value is not checked.
            if (!store.contains(check.name)) {
                o.observed = "the key is not stored";
                break;
            }
            const std::string value = store.getString(check.name);
            o.ok = value == check.value;
            o.observed = "'" + value + "'";
            break;
        }
        case CheckKind::File: {
            // The session's own folder goes with the run: name where the run keeps it.
            o.ok = session_.fileExists(check.name);
            o.expected = "file " + check.name + " in the writable folder";
            const std::string& folder = options_.keptWritable.empty() ? session_.writablePath() : options_.keptWritable;
            o.observed = "no " + folder + "/" + check.name;
            break;
        }
        case CheckKind::Event: return evaluateEvent(check);
        case CheckKind::HostRan:
            // The host records the calls its Java methods took, so a method it lacks never counts.
            o.expected = "the host's " + check.name + " ran";
            if (!engine::jni::javaVm()) {
                o.observed = "no Java host runs, so none of its methods ran";
            } else {
                o.ok = desktop_host::wasCalled(check.name);
                o.observed = "it never ran";
            }
            break;
        case CheckKind::State: {
            std::string value;
            o.expected = "state " + check.name + " " + check.value;
            // When the read fails, value holds the reason instead of the state, and that is what
            // gets shown.
            if (!driver::readGameState(check.name, value)) {
                o.observed = value;
                break;
            }
            o.ok = value == check.value;
            o.observed = value;
            break;
        }
        case CheckKind::Node: return evaluateNode(check);
    }
    return o;
}

Player::Outcome Player::evaluateEvent(const Check& check) const {
    Outcome o;
    const std::size_t watch = events_.add(check.name, check.value, check.scope == EventScope::Window ? check.window : -1.0);
    std::uint64_t seen = 0;
    std::string where;
    switch (check.scope) {
        case EventScope::Ever:
            seen = events_.total(watch);
            break;
        case EventScope::SinceStep:
            seen = events_.sinceStep(watch);
            where = " since " + timeText(events_.stepStart());
            break;
        case EventScope::Window:
            seen = events_.inWindow(watch, check.window);
            where = " within " + number(check.window) + " s of " + timeText(events_.stepStart());
            break;
    }
    // A negative count means at least one event; otherwise the number must match exactly. With a
    // count of 2, three events fail, and with 0 a single one does.
    o.ok = check.count < 0 ? seen > 0 : seen == static_cast<std::uint64_t>(check.count);
    const std::string what = check.name + " " + check.value;
    if (check.count < 0) o.expected = what + where;
    else if (check.count == 0) o.expected = "no " + what + where;
    else o.expected = std::to_string(check.count) + " " + what + where;

    o.observed = seen == 0 ? std::string("none") : std::to_string(seen);
    if (seen > 0) {
        std::string times;
        for (double t : events_.lastTimes(watch)) times += (times.empty() ? "" : ", ") + timeText(t);
        o.observed += " (the last at " + times + ")";
    } else {
        // With no match, the latest events of the same name are listed whatever their value, so a
        // near miss such as a wrong value can be seen in the message.
        std::string last;
        for (const driver::Event& event : events_.lastEventsOf(check.name))
            last += (last.empty() ? "" : ", ") + driver::formatEvent(event);
        o.observed += last.empty() ? "; no " + check.name + " event yet" : "; the last " + check.name + " events: " + last;
    }
    return o;
}

Player::Outcome Player::evaluateNode(const Check& check) const {
    Outcome o;
    const double* n = check.numbers;
    // The expected text is built before the node is looked up, so a failure over a missing node
    // still says what was wanted of it.
    switch (check.property) {
        case NodeProperty::At:
            o.expected = check.name + " at " + number(n[0]) + "," + number(n[1]) + " (within " + number(n[2]) + ")";
            break;
        case NodeProperty::Tag: o.expected = check.name + " tag " + std::to_string(static_cast<int>(n[0])); break;
        case NodeProperty::Opacity: o.expected = check.name + " opacity " + std::to_string(static_cast<int>(n[0])); break;
        case NodeProperty::Z: o.expected = check.name + " z " + std::to_string(static_cast<int>(n[0])); break;
        case NodeProperty::Picture: o.expected = check.name + " picture " + check.value; break;
        case NodeProperty::Scale: o.expected = check.name + " scale " + std::to_string(n[0]) + "," + std::to_string(n[1]); break;
        case NodeProperty::Rotation: o.expected = check.name + " rotation " + number(n[0]); break;
        case NodeProperty::Enabled: o.expected = check.name + " enabled"; break;
        case NodeProperty::Disabled: o.expected = check.name + " disabled"; break;
    }
    const engine::Node* node = session_.find(check.name);
    if (!node) {
        o.observed = "no node '" + check.name + "' in the running scene " + session_.sceneName();
        return o;
    }
    switch (check.property) {
        case NodeProperty::At: {
            const engine::Node* parent = node->getParent();
            // A position is relative to the parent, so the parent does the conversion; a node
            // without one is taken to be in world coordinates already.
            const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
            const engine::Vec2 at = session_.worldToDesign(world);
            // Each axis is compared by itself, so the allowed area is a square: with 100,200
            // within 2, the point 101.5,201.9 passes although it is about 2.4 away. The small
            // extra keeps rounding from failing a point right on the limit.
            o.ok = std::abs(at.x - n[0]) <= n[2] + 1e-4 && std::abs(at.y - n[1]) <= n[2] + 1e-4;
            o.observed = "at " + number(at.x) + "," + number(at.y);
            break;
        }
        case NodeProperty::Tag:
            o.ok = node->getTag() == static_cast<int>(n[0]);
            o.observed = "tag " + std::to_string(node->getTag());
            break;
        case NodeProperty::Opacity:
            o.ok = node->getOpacity() == static_cast<int>(n[0]);
            o.observed = "opacity " + std::to_string(node->getOpacity());
            break;
        case NodeProperty::Z:
            o.ok = node->getLocalZOrder() == static_cast<int>(n[0]);
            o.observed = "z " + std::to_string(node->getLocalZOrder());
            // The global order is shown as a hint only and has no part in the result.
            if (node->getGlobalZOrder() != 0) o.observed += " (global z " + number(node->getGlobalZOrder()) + ")";
            break;
        case NodeProperty::Picture: {
            std::string picture;
            if (!pictureOf(node, picture)) {
                o.observed = "it shows no picture (not a sprite)";
                break;
            }
            // Accepts the full name or its last path parts. The slash keeps "egg.png" from
            // matching "bigegg.png" while "food/egg.png" still does.
            o.ok = picture == check.value || endsWith(picture, "/" + check.value);
            o.observed = "picture " + (picture.empty() ? std::string("none") : picture);
            break;
        }
        case NodeProperty::Scale:
            o.ok = std::abs(node->getScaleX() - n[0]) <= kScaleTolerance && std::abs(node->getScaleY() - n[1]) <= kScaleTolerance;
            o.observed = "scale " + std::to_string(node->getScaleX()) + "," + std::to_string(node->getScaleY());
            break;
        case NodeProperty::Rotation:
            // Angles are compared as plain numbers, so 0 does not match 360.
            o.ok = std::abs(node->getRotation() - n[0]) <= kRotationTolerance;
            o.observed = "rotation " + number(node->getRotation());
            break;
        case NodeProperty::Enabled:
        case NodeProperty::Disabled: {
            bool enabled = false;
            if (!enabledSwitch(node, enabled)) {
                o.observed = "it has no input switch (not a step, a menu, a menu item or a widget)";
                break;
            }
            // One comparison serves both checks: a switch that is off gives false == false for
            // Disabled, which holds. A node without a switch has already failed either way.
            o.ok = enabled == (check.property == NodeProperty::Enabled);
            o.observed = enabled ? "enabled" : "disabled";
            break;
        }
    }
    return o;
}

// --- the rest ---

void Player::setKey(const std::string& key, const std::string& value) { storeValue(engine::store(), key, value); }

// Prints the node at the path and everything below it, parents before children; an empty path
// means the whole scene.
void Player::printNodes(const std::string& path) {
    engine::Node* root = path.empty() ? session_.scene() : session_.find(path);
    if (!root) {
        fail(path.empty() ? "no scene runs" : "no node '" + path + "' in the running scene " + session_.sceneName());
        return;
    }
    struct Printer {
        const driver::Session& session;
        std::ostream& out;
        void print(const engine::Node* node, int depth) {
            const engine::Node* parent = node->getParent();
            const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
            const engine::Vec2 at = session.worldToDesign(world);
            // Indents by two spaces at the top and two more for each level. "shown" is the node's
            // own flag, so a child of a hidden parent can still print as shown.
            out << std::string(2 * static_cast<std::size_t>(depth) + 2, ' ')
                << (node->getName().empty() ? "(unnamed)" : node->getName()) << "  at " << number(at.x) << ","
                << number(at.y) << "  tag " << (node->getTag() == engine::kNoTag ? "-" : std::to_string(node->getTag()))
                << "  " << (node->isVisible() ? "shown" : "hidden") << '\n';
            for (const engine::NodePtr& child : node->getChildren()) print(child.get(), depth + 1);
        }
    } printer{session_, out_};
    printer.print(root, 0);
}

void Player::shot(const std::string& file) {
    // Without a writer the line passes with no picture, so one script serves runs with and without
    // pictures.
    if (!shots_) return;
    // A new scene's own picture is taken before the one asked for, whether or not everyScene_ is
    // set.
    shootNewScenes();
    const std::string path = options_.outDir + "/" + file;
    int width = 0, height = 0;
    if (!shots_->shoot(path, width, height)) {
        fail("nothing could be drawn for " + file);
        return;
    }
    out_ << stamp(session_.time()) << "shot " << path << " (" << width << "x" << height << ")\n";
}

void Player::shootEveryScene() { everyScene_ = shots_ != nullptr; }

void Player::shootNewScenes() {
    const std::uint64_t scenes = events_.categoryCount("scene");
    // A scene shows itself once its fade in is over (as `expect scene` holds); until then the
    // screen still shows the scene before.
    if (scenes <= scenesShot_ || engine::director().isTransitioning()) return;
    // Must be raised before shot() is called, because shot() calls back into this method and would
    // otherwise recurse without end. If several scenes went by since the last picture, only the
    // current one is taken and the numbers skip: from 1 to a count of 3 gives scene03_.
    scenesShot_ = scenes;
    std::string name = session_.sceneName();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    char number[24];
    std::snprintf(number, sizeof number, "scene%02llu_", static_cast<unsigned long long>(scenesShot_));
    shot(number + name + ".png");
}

// Lets code outside the script record a failure under the same counting and stopping rules; with
// no line being played, the message carries no line number.
void Player::failed(const std::string& why) { fail(why); }

void Player::say(const std::string& what) { out_ << stamp(session_.time()) << "demo: " << what << '\n'; }

// Collects the problems the writer reports at the end and counts each as a failure. The destructor
// calls it too, but by then the count can no longer be read, so call it earlier if the result
// matters.
void Player::finish() {
    if (!shots_) return;
    for (const std::string& why : shots_->finish()) fail(why);
}

std::uint64_t Player::shotsWritten() const { return shots_ ? shots_->written() : 0; }

void Player::fail(const Outcome& outcome) { fail("expected " + outcome.expected + "; observed " + outcome.observed); }

// Does not interrupt the current command: stopped_ is only looked at between commands, so run()
// must leave its case by itself after a failure.
void Player::fail(const std::string& why) {
    ++failures_;
    if (current_) out_ << "FAILED line " << current_->line << ": " << current_->text << ": " << why << '\n';
    else out_ << "FAILED: " << why << '\n';
    if (!options_.keepGoing) stopped_ = true;
}

}  // namespace runner
