#pragma once
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace runner {

// Where a gesture starts or ends: a node by name or path, or a point in the 1024 x 768
// design space.
struct Target {
    bool isPoint = false;
    engine::Vec2 design;
    std::string path;
    std::string text;  // as written
};

enum class CommandKind {
    Wait,
    Tap,
    Drag,
    Stroke,
    KeyBack,
    Background,
    Foreground,
    Host,
    HostConnectivity,  // value "on" or "off"
    Go,
    Shot,
    ExpectScene,
    ExpectVisible,
    ExpectHidden,
    ExpectKey,
    ExpectFile,
    ExpectSound,
    ExpectHost,
};

struct Command {
    int line = 0;
    std::string text;  // the line as written, trimmed
    CommandKind kind = CommandKind::Wait;
    double seconds = 0.0;
    Target from, to;
    std::vector<engine::Vec2> points;  // stroke: design points after the start
    std::string name;                  // host method, operation, file, key, scene, node, sound
    std::string value;                 // expect key: the value as text
};

struct ParseResult {
    std::vector<Command> commands;
    std::vector<std::string> errors;  // "line N: why"
};

// One command per line; '#' starts a comment; blank lines are skipped. `hostMethods` and
// `operations` are the names `host` and `go` accept.
ParseResult parseScript(const std::string& text, const std::vector<std::string>& hostMethods,
                        const std::vector<std::string>& operations);

}  // namespace runner
