#include "tools/runner/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace runner {
namespace {

constexpr double kDefaultGestureSeconds = 0.5;
constexpr double kLongestWait = 24.0 * 3600.0;

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    return parseNumber(text, out) && out >= 0.0 && out <= kLongestWait;
}

// "X,Y" in design space.
bool parsePoint(const std::string& text, engine::Vec2& out) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    double x = 0, y = 0;
    if (!parseNumber(text.substr(0, comma), x) || !parseNumber(text.substr(comma + 1), y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

Target parseTarget(const std::string& text) {
    Target target;
    target.text = text;
    target.isPoint = parsePoint(text, target.design);
    if (!target.isPoint) target.path = text;
    return target;
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// What follows the first `count` words of a line, trimmed.
std::string afterWords(const std::string& line, int count) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return std::string();
    }
    return trim(line.substr(at));
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string joined(const std::vector<std::string>& names) {
    if (names.empty()) return "none yet";
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// "host connectivity on|off": what the desktop host's connectivity test answers from now on.
std::string parseHostAnswer(const std::vector<std::string>& w, Command& command) {
    if (w[1] != "connectivity" || (w[2] != "on" && w[2] != "off")) return "host takes METHOD, or connectivity on|off";
    command.kind = CommandKind::HostConnectivity;
    command.value = w[2];
    return std::string();
}

// Fills `command` from the words of one line; returns why it is wrong, or empty.
std::string parseLine(const std::vector<std::string>& w, const std::string& rest, Command& command,
                      const std::vector<std::string>& hostMethods, const std::vector<std::string>& operations) {
    const std::string& verb = w[0];
    const std::size_t n = w.size();
    if (verb == "wait") {
        if (n != 2 || !parseSeconds(w[1], command.seconds)) return "wait takes SECONDS";
        command.kind = CommandKind::Wait;
    } else if (verb == "tap") {
        if (n != 2) return "tap takes one TARGET (a node name or path, or X,Y)";
        command.kind = CommandKind::Tap;
        command.from = parseTarget(w[1]);
    } else if (verb == "drag") {
        if (n != 3 && n != 4) return "drag takes FROM TO [SECONDS]";
        command.kind = CommandKind::Drag;
        command.from = parseTarget(w[1]);
        command.to = parseTarget(w[2]);
        command.seconds = kDefaultGestureSeconds;
        if (n == 4 && !parseSeconds(w[3], command.seconds)) return "drag: bad SECONDS '" + w[3] + "'";
    } else if (verb == "stroke") {
        if (n < 3) return "stroke takes TARGET X,Y [X,Y ...] [SECONDS]";
        command.kind = CommandKind::Stroke;
        command.from = parseTarget(w[1]);
        command.seconds = kDefaultGestureSeconds;
        std::size_t end = n;
        if (w[n - 1].find(',') == std::string::npos) {
            if (!parseSeconds(w[n - 1], command.seconds)) return "stroke: bad SECONDS '" + w[n - 1] + "'";
            --end;
        }
        for (std::size_t i = 2; i < end; ++i) {
            engine::Vec2 point;
            if (!parsePoint(w[i], point)) return "stroke: '" + w[i] + "' is not a point X,Y";
            command.points.push_back(point);
        }
        if (command.points.empty()) return "stroke needs at least one point X,Y after its TARGET";
    } else if (verb == "key") {
        if (n != 2 || w[1] != "back") return "key takes 'back'";
        command.kind = CommandKind::KeyBack;
    } else if (verb == "background" || verb == "foreground") {
        if (n != 1) return verb + " takes nothing";
        command.kind = verb == "background" ? CommandKind::Background : CommandKind::Foreground;
    } else if (verb == "host" && n == 3) {
        return parseHostAnswer(w, command);
    } else if (verb == "host") {
        if (n != 2) return "host takes METHOD, or connectivity on|off";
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
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0 || file.find('/') != std::string::npos ||
            file[0] == '.')
            return "shot takes a plain FILE.png name";
        command.kind = CommandKind::Shot;
        command.name = file;
    } else if (verb == "expect") {
        if (n < 3) return "expect takes scene|visible|hidden|key|file|sound|host and what to check";
        const std::string& what = w[1];
        command.name = w[2];
        if (what == "key") {
            if (n < 4) return "expect key takes KEY VALUE";
            // The value runs to the end of the line (a stored text may hold spaces).
            command.value = afterWords(rest, 3);
            command.kind = CommandKind::ExpectKey;
            return std::string();
        }
        if (n != 3) return "expect " + what + " takes one name";
        if (what == "scene") command.kind = CommandKind::ExpectScene;
        else if (what == "visible") command.kind = CommandKind::ExpectVisible;
        else if (what == "hidden") command.kind = CommandKind::ExpectHidden;
        else if (what == "file") command.kind = CommandKind::ExpectFile;
        else if (what == "sound") command.kind = CommandKind::ExpectSound;
        else if (what == "host") command.kind = CommandKind::ExpectHost;
        else return "expect: unknown check '" + what + "'";
    } else {
        return "unknown command '" + verb + "'";
    }
    return std::string();
}

}  // namespace

ParseResult parseScript(const std::string& text, const std::vector<std::string>& hostMethods,
                        const std::vector<std::string>& operations) {
    ParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::size_t hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        Command command;
        command.line = lineNumber;
        command.text = line;
        const std::string why = parseLine(words(line), line, command, hostMethods, operations);
        if (!why.empty()) {
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + why);
        } else {
            result.commands.push_back(std::move(command));
        }
    }
    return result;
}

}  // namespace runner
