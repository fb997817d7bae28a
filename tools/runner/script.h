#pragma once
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace runner {

// Where a finger goes: a point in the 1024 x 768 design space (edges included), or a node by
// name or path ("notesLayer/dishNote"): its centre, a point `offset` from its centre in its
// own units (NODE+dx,dy: they scale and turn with the node), or a point at a fraction of its
// box (NODE@fx,fy: 0,0 the lower left corner, 1,1 the upper right).
struct Target {
    enum class Kind { Point, Node, NodeOffset, NodeFraction };
    Kind kind = Kind::Point;
    engine::Vec2 design;  // Point: the design point; NodeOffset: dx,dy; NodeFraction: fx,fy
    std::string path;     // the node kinds
    std::string text;     // as written
};

// What `expect` and `wait until` check.
enum class CheckKind {
    Scene,    // the running scene's name
    Visible,  // a node, visible with its ancestors
    Hidden,
    Key,      // a stored setting's value as text
    File,     // a file in the writable folder
    Event,    // how many events of a kind matched (tools/runner/event_watch.h)
    HostRan,  // the desktop host's Java method ran (not merely asked for)
    State,    // a game state value (tools/driver/game_state_table.h)
    Node,     // a node property
};

// Which events an event check counts.
enum class EventScope {
    Ever,       // since the start of the run
    SinceStep,  // since the start of the last step (inside `wait until`)
    Window,     // from the start of the last step for `window` seconds (`within`)
};

enum class NodeProperty { At, Tag, Opacity, Picture, Z, Scale, Rotation, Enabled, Disabled };

struct Check {
    CheckKind kind = CheckKind::Scene;
    std::string name;   // scene, node path, key, file, state name, or the event kind
    std::string value;  // key value, state value, event text, picture name
    // Events: -1 means at least one.
    int count = -1;
    EventScope scope = EventScope::Ever;
    double window = 0.0;
    // Node properties: At x, y, tolerance; Scale x, y; Rotation degrees; Tag, Opacity, Z the number.
    NodeProperty property = NodeProperty::At;
    double numbers[3] = {0.0, 0.0, 0.0};
    std::string text;  // as written after `expect`
};

enum class CommandKind {
    Wait,
    WaitBackground,
    WaitUntil,
    Tap,
    Drag,
    Stroke,
    Down,
    Move,
    Up,
    Cancel,
    KeyBack,
    Background,
    Foreground,
    Host,
    HostAnswer,  // how the desktop host answers from now on: name "connectivity", "interstitial",
                 // "video", "watched" or "closes-app"; value "on" or "off"
    HostLacks,   // the desktop host has no Java method `name` from now on
    Go,
    Shot,
    Expect,
    SetKey,
    SetState,
    Nodes,
    Monkey,
};

struct Command {
    int line = 0;
    std::string text;  // the line as written, trimmed
    CommandKind kind = CommandKind::Wait;
    double seconds = 0.0;  // waits, gestures, monkey, the timeout of `wait until`
    Target from, to;       // from: tap, drag, stroke, down, move; to: drag
    std::vector<engine::Vec2> points;  // stroke: design points after the start
    int finger = 0;                    // down, move, up, cancel
    bool hasSeed = false;              // monkey
    unsigned seed = 0;
    std::string name;   // host method, operation, file, key, state name, node (nodes)
    std::string value;  // set key, set state: the value as text
    Check check;        // expect, wait until
};

// True for the lines that play: input, time, calls into the game. The window of `within`
// starts where the last of them started.
bool isStep(CommandKind kind);
// True for the lines that need the desktop Java host: a native call through it, how it
// answers, a method it lacks, a check that one of its methods ran.
bool talksToHost(const Command& command);

struct ParseResult {
    std::vector<Command> commands;
    std::vector<std::string> errors;  // "line N: why"
};

// One command per line; '#' starts a comment; blank lines are skipped. `hostMethods` and
// `operations` are the names `host` and `go` accept; `stateNames` those `set state` and
// `expect state` accept; `hostJavaMethods` those `host lacks` accepts (the host's methods
// the game calls). A `foreground` needs a `background` before it.
ParseResult parseScript(const std::string& text, const std::vector<std::string>& hostMethods,
                        const std::vector<std::string>& operations, const std::vector<std::string>& stateNames,
                        const std::vector<std::string>& hostJavaMethods);

}  // namespace runner
