/*
 * Turns the text of a play script into Command records, or into messages that say which line is
 * wrong and why; nothing is played here. parseScript cuts the text into lines, Words splits a line
 * into words and remembers where each lay, and parseLine picks a branch by the first word. That
 * branch hands targets, fingers and checks to parseTarget, parseFinger and parseCheck, and
 * parseCheck passes on to parseNodeCheck what is no other check. These helpers return an empty
 * string for success and otherwise the reason, which travels up unchanged until parseScript puts
 * the line number before it.
 */
#include "tools/runner/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/driver/session.h"
#include "tools/runner/event_watch.h"

namespace runner {
namespace {

// The length of a drag, stroke or move whose line gives no SECONDS.
constexpr double kDefaultGestureSeconds = 0.5;
constexpr double kDefaultUntilSeconds = 10.0;
// The upper bound parseSeconds puts on every time in a script, timeouts and windows included:
// 86400 seconds pass, 86401 do not.
constexpr double kLongestWait = 24.0 * 3600.0;
// Fingers are numbered from 0, so the highest one a script can name is 9.
constexpr int kFingers = 10;
constexpr double kDefaultTolerance = 2.0;
// How the desktop host may answer, each `host WHAT on|off`.
const std::vector<std::string> kHostAnswers = {"connectivity", "interstitial", "video", "watched", "closes-app"};
// Names the same words as kHostAnswers by hand, so a new answer has to be added in both places.
const char* const kHostUsage =
    "host takes METHOD, or connectivity on|off, interstitial on|off, video on|off, watched on|off, "
    "closes-app on|off, lacks METHOD";

// The whole text must be one finite number. strtod stops at the first character it can't use, so
// "12px" leaves `end` short of the text's end and is refused; so are "inf", "nan" and a value too
// large for a double. `out` keeps its old value on failure.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// `out` is written before the range is tested, so after a false it may hold the refused number;
// callers must go by the result.
bool parseSeconds(const std::string& text, double& out) {
    return parseNumber(text, out) && out >= 0.0 && out <= kLongestWait;
}

// Both bounds are included. errno is cleared first because strtoll sets it on overflow but never
// resets it, and an old error would make a good number look bad. "1.5" fails since parsing stops
// at the point.
bool parseInteger(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || value < low || value > high) return false;
    out = value;
    return true;
}

// "X,Y".
bool parsePair(const std::string& text, engine::Vec2& out) {
    // Splits at the first comma and needs a full number on each side, so "1,2,3" fails on "2,3".
    // `out` is set only once both halves have parsed, which lets callers try another reading after
    // a false.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    double x = 0, y = 0;
    if (!parseNumber(text.substr(0, comma), x) || !parseNumber(text.substr(comma + 1), y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// A finger lands on the screen: a point of the design space, its edges included.
bool inDesignSpace(engine::Vec2 point) {
    return point.x >= 0 && point.x <= driver::kDesignWidth && point.y >= 0 && point.y <= driver::kDesignHeight;
}

// The size is spelled out in the message while inDesignSpace compares with the driver's constants,
// so the two have to change together.
std::string outsideDesignSpace(const std::string& text) {
    return "the point " + text + " lies outside the 1024 x 768 design space";
}

// X,Y | NODE | NODE+dx,dy | NODE@fx,fy; empty when it is well formed.
std::string parseTarget(const std::string& text, Target& target) {
    // Starts from a fresh Target, so that nothing from an earlier parse stays in it; the text as
    // written is kept beside the parsed form.
    target = Target{};
    target.text = text;
    // Tried first, because a pair of plain numbers is a screen point and not a node. Only this
    // form can be checked against the design space here: where a node lies is known only during
    // the play, so offsets and fractions pass with any numbers.
    if (parsePair(text, target.design)) return inDesignSpace(target.design) ? std::string() : outsideDesignSpace(text);
    const std::size_t at = text.rfind('@');
    const std::size_t plus = text.find('+');
    if (at != std::string::npos || plus != std::string::npos) {
        const std::size_t split = at != std::string::npos ? at : plus;
        target.kind = at != std::string::npos ? Target::Kind::NodeFraction : Target::Kind::NodeOffset;
        target.path = text.substr(0, split);
        if (target.path.empty() || !parsePair(text.substr(split + 1), target.design))
            return "'" + text + "' is not a target (NODE, NODE+dx,dy, NODE@fx,fy or X,Y)";
        return std::string();
    }
    // Anything else is taken as a node name or path, a lone number included. Whether such a node
    // exists is not asked here.
    target.kind = Target::Kind::Node;
    target.path = text;
    return std::string();
}

// Removes '\r' as well, so a script with Windows line ends parses alike; Words splits only at
// spaces and tabs and would keep it in the last word.
std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The words of a line with where each lies in it, so that a text can run over several words
// as written (a log line's double spaces kept).
struct Words {
    // An own copy, since `begin` and `end` are offsets into it and the text passed in may be a
    // temporary.
    std::string line;
    std::vector<std::string> w;
    // Parallel to `w`: word i covers the characters [begin[i], end[i]) of `line`.
    std::vector<std::size_t> begin, end;

    explicit Words(const std::string& text) : line(text) {
        std::size_t at = 0;
        while (true) {
            at = line.find_first_not_of(" \t", at);
            if (at == std::string::npos) break;
            std::size_t stop = line.find_first_of(" \t", at);
            if (stop == std::string::npos) stop = line.size();
            w.push_back(line.substr(at, stop - at));
            begin.push_back(at);
            end.push_back(stop);
            at = stop;
        }
    }
    // Words [first, last) as written.
    std::string span(std::size_t first, std::size_t last) const {
        // `last` may be at most the number of words. In "set key name a  b" the words a and b are
        // numbers 3 and 4, and span(3, 5) gives "a  b" with both spaces, which joining the words
        // would lose.
        if (first >= last) return std::string();
        return line.substr(begin[first], end[last - 1] - begin[first]);
    }
};

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// For the lists of known names in error messages; an empty list still reads as words.
std::string joined(const std::vector<std::string>& names) {
    if (names.empty()) return "none yet";
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// `finger N` at words [at, at + 2).
std::string parseFinger(const Words& words, std::size_t at, int& finger) {
    long long n = 0;
    // The two words must also be the last of the line, so anything after the number is an error.
    // The size is tested first, which keeps the two lookups behind it inside the vector.
    if (at + 2 != words.w.size() || words.w[at] != "finger" || !parseInteger(words.w[at + 1], 0, kFingers - 1, n))
        return "finger takes N (0 to " + std::to_string(kFingers - 1) + ")";
    finger = static_cast<int>(n);
    return std::string();
}

// A node property check: NODE PROPERTY [VALUES] at words [first, last).
std::string parseNodeCheck(const Words& words, std::size_t first, std::size_t last, Check& check) {
    // Also keeps the unsigned subtraction for `values` below from wrapping round.
    if (last - first < 2) return "expect takes a check: scene, visible, hidden, key, file, state, an event or NODE PROPERTY";
    check.kind = CheckKind::Node;
    check.name = words.w[first];
    const std::string& property = words.w[first + 1];
    const std::size_t values = last - first - 2;
    // Stays empty when no value was given; the number parsers refuse an empty text, so a missing
    // value ends in the same message as a bad one.
    const std::string value = values > 0 ? words.w[first + 2] : std::string();
    // Shared by the properties that hold one whole number. A number outside [low, high] gets the
    // same message as a word that is no number.
    auto integer = [&](NodeProperty kind, long long low, long long high) -> std::string {
        long long n = 0;
        if (values != 1 || !parseInteger(value, low, high, n)) return property + " takes a whole number";
        check.property = kind;
        check.numbers[0] = static_cast<double>(n);
        return std::string();
    };
    if (property == "at") {
        engine::Vec2 point;
        if ((values != 1 && values != 2) || !parsePair(value, point)) return "at takes X,Y [TOLERANCE]";
        check.property = NodeProperty::At;
        check.numbers[0] = point.x;
        check.numbers[1] = point.y;
        // Set before the optional third number is read, which then overwrites it: "at 100,200"
        // allows 2, "at 100,200 5" allows 5.
        check.numbers[2] = kDefaultTolerance;
        if (values == 2 && (!parseNumber(words.w[first + 3], check.numbers[2]) || check.numbers[2] < 0))
            return "at: bad TOLERANCE '" + words.w[first + 3] + "'";
        return std::string();
    }
    // The bounds are those of a 32-bit int, -2147483648 to 2147483647.
    if (property == "tag") return integer(NodeProperty::Tag, -2147483647LL - 1, 2147483647LL);
    if (property == "opacity") return integer(NodeProperty::Opacity, 0, 255);
    if (property == "z") return integer(NodeProperty::Z, -2147483647LL - 1, 2147483647LL);
    if (property == "picture") {
        if (values != 1) return "picture takes FILE";
        check.property = NodeProperty::Picture;
        check.value = value;
        return std::string();
    }
    if (property == "scale") {
        engine::Vec2 pair;
        double both = 0;
        check.property = NodeProperty::Scale;
        // The pair is tried before the single number: "2,-1" sets the two axes apart, while "2"
        // has no comma and goes to both.
        if (values == 1 && parsePair(value, pair)) {
            check.numbers[0] = pair.x;
            check.numbers[1] = pair.y;
        } else if (values == 1 && parseNumber(value, both)) {
            check.numbers[0] = check.numbers[1] = both;
        } else {
            return "scale takes S or SX,SY";
        }
        return std::string();
    }
    if (property == "rotation") {
        check.property = NodeProperty::Rotation;
        if (values != 1 || !parseNumber(value, check.numbers[0])) return "rotation takes DEGREES";
        return std::string();
    }
    if (property == "enabled" || property == "disabled") {
        if (values != 0) return property + " takes nothing";
        check.property = property == "enabled" ? NodeProperty::Enabled : NodeProperty::Disabled;
        return std::string();
    }
    // A mistyped check word ends up here too, as it is read as a node name; that is why the first
    // word is the one quoted.
    return "expect: unknown check '" + words.w[first] +
           "' (a check, an event kind, or NODE with at, tag, opacity, picture, z, scale, rotation, enabled, disabled)";
}

// A check at words [first, last); fills `check`.
std::string parseCheck(const Words& words, std::size_t first, std::size_t last, const std::vector<std::string>& stateNames,
                       Check& check) {
    // Cleared on each call because `wait until` may parse twice into the same Check, and a failed
    // first attempt leaves fields set.
    check = Check{};
    check.text = words.span(first, last);
    bool windowed = false;
    // Three words are the least, so that taking two off leaves something to check. The text saved
    // above still holds the `within` part.
    if (last - first >= 3 && words.w[last - 2] == "within") {
        if (!parseSeconds(words.w[last - 1], check.window)) return "within takes SECONDS";
        windowed = true;
        last -= 2;
    }
    if (last <= first) return "expect takes a check";
    const std::string& what = words.w[first];
    long long count = -1;
    // "no" stands for a count of 0. A number or "no" in first place must be followed by an event
    // kind, so neither can be read as a node's name here. The limit keeps the count inside an int.
    const bool counted = what == "no" || parseInteger(what, 0, 1000000000, count);
    if (counted) {
        check.count = what == "no" ? 0 : static_cast<int>(count);
        ++first;
        if (first >= last || !isEventKind(words.w[first]))
            return "a count takes an event kind (" + joined(eventKinds()) + ") and its text";
    }
    const std::string& kind = words.w[first];
    const std::size_t args = last - first - 1;
    const std::string text = words.span(first + 1, last);
    // Scenes, keys, files and host methods are states unless counted or in a window.
    const bool asEvent = counted || windowed;
    if (kind == "visible" || kind == "hidden") {
        if (args != 1) return "expect " + kind + " takes one NODE";
        check.kind = kind == "visible" ? CheckKind::Visible : CheckKind::Hidden;
        check.name = words.w[first + 1];
    } else if (kind == "state") {
        if (args < 2) return "expect state takes NAME VALUE";
        check.kind = CheckKind::State;
        check.name = words.w[first + 1];
        // State names are checked while parsing, so a misspelt one is reported before the play
        // starts. Key names are not checked, as there is no list of them here.
        if (!contains(stateNames, check.name))
            return "unknown state '" + check.name + "' (known: " + joined(stateNames) + ")";
        check.value = words.span(first + 2, last);
    } else if (kind == "key" && !asEvent) {
        // The value runs to the end of the line (a stored text may hold spaces).
        if (args < 2) return "expect key takes KEY VALUE";
        check.kind = CheckKind::Key;
        check.name = words.w[first + 1];
        check.value = words.span(first + 2, last);
    } else if ((kind == "scene" || kind == "file" || kind == "host") && !asEvent) {
        if (args != 1) return "expect " + kind + " takes one name";
        check.kind = kind == "scene" ? CheckKind::Scene : kind == "file" ? CheckKind::File : CheckKind::HostRan;
        check.name = words.w[first + 1];
    } else if (isEventKind(kind)) {
        if (args < 1) return "expect " + kind + " takes what to look for";
        check.kind = CheckKind::Event;
        check.name = kind;
        check.value = text;
    } else {
        if (counted) return "a count takes an event kind (" + joined(eventKinds()) + ") and its text";
        return parseNodeCheck(words, first, last, check);
    }
    if (windowed) {
        if (check.kind != CheckKind::Event) return "within goes with an event check";
        check.scope = EventScope::Window;
    }
    return std::string();
}

// Fills `command` from the words of one line; returns why it is wrong, or empty.
std::string parseLine(const Words& words, Command& command, const std::vector<std::string>& hostMethods,
                      const std::vector<std::string>& operations, const std::vector<std::string>& stateNames,
                      const std::vector<std::string>& hostJavaMethods) {
    const std::vector<std::string>& w = words.w;
    // Needs at least one word; parseScript skips empty lines before it calls this.
    const std::string& verb = w[0];
    const std::size_t n = w.size();
    if (verb == "wait" && n >= 2 && w[1] == "until") {
        command.kind = CommandKind::WaitUntil;
        command.seconds = kDefaultUntilSeconds;
        if (n <= 2) return "wait until takes CONDITION [SECONDS]";
        // A number at the end is the timeout when what comes before it is a whole condition.
        double timeout = 0.0;
        // "wait until visible Play 5" is whole without the 5, so 5 is the timeout. "wait until
        // Play tag 5" is not, so the 5 belongs to the check and the timeout stays at 10. In "Play
        // at 10,20 5" the 5 is the timeout too, not a tolerance. parseNumber is used here so that
        // a number out of range, such as -1, is reported as a bad time and not tried as part of
        // the check.
        if (n > 3 && parseNumber(w[n - 1], timeout) && parseCheck(words, 2, n - 1, stateNames, command.check).empty()) {
            if (!parseSeconds(w[n - 1], command.seconds)) return "wait until: bad SECONDS '" + w[n - 1] + "'";
        } else {
            const std::string why = parseCheck(words, 2, n, stateNames, command.check);
            if (!why.empty()) return why;
        }
        // Events count from the wait's start.
        if (command.check.kind == CheckKind::Event && command.check.scope == EventScope::Ever)
            command.check.scope = EventScope::SinceStep;
    } else if (verb == "wait" || verb == "wait-background") {
        // A lone `wait` lands here as well, because the branch above needs `until` as its second
        // word.
        if (n != 2 || !parseSeconds(w[1], command.seconds)) return verb + " takes SECONDS";
        command.kind = verb == "wait" ? CommandKind::Wait : CommandKind::WaitBackground;
    } else if (verb == "tap") {
        if (n != 2) return "tap takes one TARGET (a node name or path, NODE+dx,dy, NODE@fx,fy, or X,Y)";
        command.kind = CommandKind::Tap;
        return parseTarget(w[1], command.from);
    } else if (verb == "drag") {
        if (n != 3 && n != 4) return "drag takes FROM TO [SECONDS]";
        command.kind = CommandKind::Drag;
        command.seconds = kDefaultGestureSeconds;
        if (n == 4 && !parseSeconds(w[3], command.seconds)) return "drag: bad SECONDS '" + w[3] + "'";
        std::string why = parseTarget(w[1], command.from);
        // FROM is reported first when both targets are wrong.
        return why.empty() ? parseTarget(w[2], command.to) : why;
    } else if (verb == "stroke") {
        if (n < 3) return "stroke takes TARGET X,Y [X,Y ...] [SECONDS]";
        command.kind = CommandKind::Stroke;
        command.seconds = kDefaultGestureSeconds;
        std::size_t end = n;
        // A point has a comma and a time has none, which tells them apart. In "stroke Ball 10,20
        // 30,40 1.5" the last word is the time and `end` drops to 4, leaving two points.
        if (w[n - 1].find(',') == std::string::npos) {
            if (!parseSeconds(w[n - 1], command.seconds)) return "stroke: bad SECONDS '" + w[n - 1] + "'";
            --end;
        }
        for (std::size_t i = 2; i < end; ++i) {
            engine::Vec2 point;
            if (!parsePair(w[i], point)) return "stroke: '" + w[i] + "' is not a point X,Y";
            if (!inDesignSpace(point)) return "stroke: " + outsideDesignSpace(w[i]);
            command.points.push_back(point);
        }
        // Reached by a line such as "stroke Ball 2", which is long enough but whose only word
        // after the target is the time.
        if (command.points.empty()) return "stroke needs at least one point X,Y after its TARGET";
        return parseTarget(w[1], command.from);
    } else if (verb == "down") {
        if (n != 2 && n != 4) return "down takes TARGET [finger N]";
        command.kind = CommandKind::Down;
        if (n == 4) {
            const std::string why = parseFinger(words, 2, command.finger);
            if (!why.empty()) return why;
        }
        return parseTarget(w[1], command.from);
    } else if (verb == "move") {
        if (n < 2 || n > 5) return "move takes TARGET [SECONDS] [finger N]";
        command.kind = CommandKind::Move;
        command.seconds = kDefaultGestureSeconds;
        // Walks over the optional parts in their fixed order. "move Ball 2 finger 1" reads the
        // time at 2 and the finger at 3; "move Ball finger 1" skips the time and reads the finger
        // at 2. Whatever is left after the time must be a full `finger N`.
        std::size_t at = 2;
        if (at < n && w[at] != "finger") {
            if (!parseSeconds(w[at], command.seconds)) return "move: bad SECONDS '" + w[at] + "'";
            ++at;
        }
        if (at < n) {
            const std::string why = parseFinger(words, at, command.finger);
            if (!why.empty()) return why;
        }
        return parseTarget(w[1], command.from);
    } else if (verb == "up" || verb == "cancel") {
        if (n != 1 && n != 3) return verb + " takes [finger N]";
        command.kind = verb == "up" ? CommandKind::Up : CommandKind::Cancel;
        if (n == 3) return parseFinger(words, 1, command.finger);
    } else if (verb == "key") {
        if (n != 2 || w[1] != "back") return "key takes 'back'";
        command.kind = CommandKind::KeyBack;
    } else if (verb == "background" || verb == "foreground") {
        if (n != 1) return verb + " takes nothing";
        command.kind = verb == "background" ? CommandKind::Background : CommandKind::Foreground;
    } else if (verb == "host" && n == 3 && w[1] == "lacks") {
        // As an older host build: the game's calls to that Java method find nothing.
        if (!contains(hostJavaMethods, w[2]))
            return "host lacks: unknown METHOD '" + w[2] + "' (known: " + joined(hostJavaMethods) + ")";
        // This branch has to stay above the on/off one, which also takes three words and would
        // refuse `lacks`. The names come from a list of their own, not the one `host METHOD` uses.
        command.kind = CommandKind::HostLacks;
        command.name = w[2];
    } else if (verb == "host" && n == 3) {
        // "host connectivity on|off" and the like: how the desktop host answers from now on.
        if (!contains(kHostAnswers, w[1]) || (w[2] != "on" && w[2] != "off")) return kHostUsage;
        command.kind = CommandKind::HostAnswer;
        command.name = w[1];
        command.value = w[2];
    } else if (verb == "host") {
        if (n != 2) return kHostUsage;
        if (!contains(hostMethods, w[1])) return "host: unknown METHOD '" + w[1] + "' (known: " + joined(hostMethods) + ")";
        command.kind = CommandKind::Host;
        command.name = w[1];
    } else if (verb == "go") {
        if (n != 2) return "go takes OPERATION";
        if (!contains(operations, w[1])) return "go: unknown OPERATION '" + w[1] + "' (known: " + joined(operations) + ")";
        command.kind = CommandKind::Go;
        command.name = w[1];
    } else if (verb == "shot") {
        if (n != 2) return "shot takes FILE.png";
        const std::string& file = w[1];
        // Five characters are the least, one before ".png", and testing that first keeps size() -
        // 4 from wrapping. A slash is refused so that the name can't lead out of its folder, and a
        // leading dot so that it can't be a hidden file.
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0 || file.find('/') != std::string::npos ||
            file[0] == '.')
            return "shot takes a plain FILE.png name";
        command.kind = CommandKind::Shot;
        command.name = file;
    } else if (verb == "expect") {
        command.kind = CommandKind::Expect;
        if (n < 2) return "expect takes a check";
        return parseCheck(words, 1, n, stateNames, command.check);
    } else if (verb == "set") {
        if (n < 4 || (w[1] != "key" && w[1] != "state")) return "set takes key KEY VALUE or state NAME VALUE";
        command.kind = w[1] == "key" ? CommandKind::SetKey : CommandKind::SetState;
        command.name = w[2];
        // From the fourth word to the line's end as written, so a value may hold spaces, also
        // several in a row.
        command.value = words.span(3, n);
        if (command.kind == CommandKind::SetState && !contains(stateNames, command.name))
            return "unknown state '" + command.name + "' (known: " + joined(stateNames) + ")";
    } else if (verb == "nodes") {
        if (n > 2) return "nodes takes [NODE]";
        command.kind = CommandKind::Nodes;
        if (n == 2) command.name = w[1];
    } else if (verb == "monkey") {
        if ((n != 2 && n != 3) || !parseSeconds(w[1], command.seconds)) return "monkey takes SECONDS [SEED]";
        command.kind = CommandKind::Monkey;
        if (n == 3) {
            long long seed = 0;
            // The range is that of an unsigned 32-bit number. hasSeed marks that the line named
            // one, so a seed of 0 differs from none given, where the player's option applies.
            if (!parseInteger(w[2], 0, 0xffffffffLL, seed)) return "monkey: bad SEED '" + w[2] + "'";
            command.hasSeed = true;
            command.seed = static_cast<unsigned>(seed);
        }
    } else {
        return "unknown command '" + verb + "'";
    }
    // Empty means the line is well formed and `command` is filled; after an error its fields may
    // be half set and it must not be used.
    return std::string();
}

}  // namespace

// The kinds listed look at the game, write a picture or set a stored value. A new CommandKind
// counts as a step until it is added to them.
bool isStep(CommandKind kind) {
    switch (kind) {
        case CommandKind::Expect:
        case CommandKind::Shot:
        case CommandKind::Nodes:
        case CommandKind::SetKey:
        case CommandKind::SetState: return false;
        default: return true;
    }
}

// The check is looked at only for the two kinds that carry one. A `host` check with a count or a
// window never becomes HostRan, so it gives false here.
bool talksToHost(const Command& command) {
    if (command.kind == CommandKind::Host || command.kind == CommandKind::HostAnswer ||
        command.kind == CommandKind::HostLacks)
        return true;
    const bool checks = command.kind == CommandKind::Expect || command.kind == CommandKind::WaitUntil;
    return checks && command.check.kind == CheckKind::HostRan;
}

// Goes on after a bad line, so one pass reports every wrong line. A caller has to look at `errors`
// first: `commands` then holds just the lines that parsed, with gaps where the others were.
ParseResult parseScript(const std::string& text, const std::vector<std::string>& hostMethods,
                        const std::vector<std::string>& operations, const std::vector<std::string>& stateNames,
                        const std::vector<std::string>& hostJavaMethods) {
    ParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    bool inBackground = false;  // after a `background`, until its `foreground`
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so that messages give the line
        // number as in the file.
        ++lineNumber;
        // A '#' starts a comment wherever it stands, also inside a value: "set key name a#1"
        // stores "a". No value in a script can hold one.
        const std::size_t hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        Command command;
        command.line = lineNumber;
        command.text = line;
        std::string why = parseLine(Words(line), command, hostMethods, operations, stateNames, hostJavaMethods);
        // Tested here because parseLine sees one line at a time and can't know what came before
        // it.
        if (why.empty() && command.kind == CommandKind::Foreground && !inBackground)
            why = "foreground without a background before it";
        // Only a line without an error changes the state. After a faulty `background` line, its
        // `foreground` is therefore reported too.
        if (why.empty() && (command.kind == CommandKind::Background || command.kind == CommandKind::Foreground))
            inBackground = command.kind == CommandKind::Background;
        if (!why.empty()) {
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + why);
        } else {
            result.commands.push_back(std::move(command));
        }
    }
    return result;
}

}  // namespace runner
