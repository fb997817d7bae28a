// The runner's script language: what each line means, and the error of a bad one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tools/runner/player.h"
#include "tools/runner/script.h"

namespace {

using runner::CheckKind;
using runner::CommandKind;
using runner::EventScope;
using runner::NodeProperty;
using runner::Target;

// Parses against short, fixed lists of names in place of the game's own. The "known: ..." part of
// the expected errors quotes these lists in their order, so a name added here changes those texts.
// Host methods in checks are not held to the lists: "expect host showMoreApps" parses though no
// list has it.
runner::ParseResult parse(const std::string& text) {
    return runner::parseScript(text, {"myCppFunction", "endGame"}, {"onSplash"}, {"FoodIndex", "toolPhase"},
                               {"isAvailAd", "isConnected"});
}

// For a line that should parse to one command. A failed parse is recorded without stopping the
// test, and a default command comes back, since front() on an empty vector is undefined. The
// conditional in the message guards the empty error list in the same way.
runner::Command one(const std::string& line) {
    const runner::ParseResult parsed = parse(line);
    EXPECT_TRUE(parsed.errors.empty()) << line << ": " << (parsed.errors.empty() ? "" : parsed.errors.front());
    return parsed.commands.empty() ? runner::Command{} : parsed.commands.front();
}

TEST(Script, TargetsAreDesignPointsNodesOrPointsOnNodes) {
    // The first + ends the node's path and the sign after it belongs to the number, so
    // "knob+-12.5,30" is an offset of -12.5 and 30. An @ introduces fractions instead. All kinds
    // share the one pair of numbers in design, which stays 0,0 for a bare node.
    const struct {
        const char* text;
        Target::Kind kind;
        const char* path;
        float x, y;
    } cases[] = {
        {"512,384", Target::Kind::Point, "", 512, 384},
        {"notesLayer/dishNote", Target::Kind::Node, "notesLayer/dishNote", 0, 0},
        {"knob+-12.5,30", Target::Kind::NodeOffset, "knob", -12.5f, 30},
        {"trayEggs3@0.5,0.9", Target::Kind::NodeFraction, "trayEggs3", 0.5f, 0.9f},
    };
    for (const auto& c : cases) {
        const runner::Command tap = one(std::string("tap ") + c.text);
        EXPECT_EQ(tap.from.kind, c.kind) << c.text;
        EXPECT_EQ(tap.from.path, c.path) << c.text;
        EXPECT_FLOAT_EQ(tap.from.design.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(tap.from.design.y, c.y) << c.text;
    }
}

TEST(Script, FingersAndGestureTimes) {
    const runner::Command down = one("down whisk finger 2");
    EXPECT_EQ(down.kind, CommandKind::Down);
    EXPECT_EQ(down.finger, 2);
    // The bare number after the target is the duration; the finger is recognised by its keyword.
    // So 6.5 is seconds and 2 the finger, and a move with neither takes 0.5 s with finger 0.
    const runner::Command move = one("move dropTarget+16,0 6.5 finger 2");
    EXPECT_EQ(move.kind, CommandKind::Move);
    EXPECT_DOUBLE_EQ(move.seconds, 6.5);
    EXPECT_EQ(move.finger, 2);
    EXPECT_DOUBLE_EQ(one("move 10,10").seconds, 0.5);
    // The 1 follows the keyword, so it must not be taken for a duration.
    EXPECT_EQ(one("move 10,10 finger 1").finger, 1);
    EXPECT_EQ(one("up").finger, 0);
    // 9 is the highest finger accepted; 10 is refused among the bad lines below.
    EXPECT_EQ(one("cancel finger 9").kind, CommandKind::Cancel);
    const runner::Command monkey = one("monkey 30 77");
    EXPECT_TRUE(monkey.hasSeed);
    EXPECT_EQ(monkey.seed, 77u);
}

TEST(Script, ChecksReadTheirKindCountWindowAndValues) {
    runner::Check c = one("expect 3 sound tasty.mp3").check;
    EXPECT_EQ(c.kind, CheckKind::Event);
    EXPECT_EQ(c.name, "sound");
    EXPECT_EQ(c.value, "tasty.mp3");
    EXPECT_EQ(c.count, 3);
    // "no" is stored as a count of 0, which also makes this an event check: without it, the same
    // scene line asks about the running scene.
    c = one("expect no scene Omelet_Level2").check;
    EXPECT_EQ(c.kind, CheckKind::Event);
    EXPECT_EQ(c.count, 0);
    c = one("expect scene Omelet_Level2").check;  // the running scene: a state
    EXPECT_EQ(c.kind, CheckKind::Scene);
    c = one("expect scene Omelet_Level2 within 2").check;  // entered within the window
    EXPECT_EQ(c.kind, CheckKind::Event);
    EXPECT_EQ(c.scope, EventScope::Window);
    EXPECT_DOUBLE_EQ(c.window, 2.0);
    c = one("expect log temp: X= 956.000000  and  Y=595.000000").check;  // the text as written
    EXPECT_EQ(c.value, "temp: X= 956.000000  and  Y=595.000000");
    // The key ends at the first space and the rest of the line is its value, so a value may hold
    // spaces and slashes.
    c = one("expect key webPosterGameLink1 https://a/b c").check;
    EXPECT_EQ(c.kind, CheckKind::Key);
    EXPECT_EQ(c.value, "https://a/b c");
    c = one("expect state FoodIndex 2").check;
    EXPECT_EQ(c.kind, CheckKind::State);
    EXPECT_EQ(c.value, "2");
    // The point fills the first two numbers and the one after it lands in the third.
    c = one("expect knob at 512,384 3").check;
    EXPECT_EQ(c.kind, CheckKind::Node);
    EXPECT_EQ(c.property, NodeProperty::At);
    EXPECT_DOUBLE_EQ(c.numbers[2], 3.0);
    c = one("expect knob scale 0.5,-1").check;
    EXPECT_DOUBLE_EQ(c.numbers[1], -1.0);
    EXPECT_EQ(one("expect menuBar disabled").check.property, NodeProperty::Disabled);
    // A host method that ran is a state of the host; counted, the game's calls are events.
    EXPECT_EQ(one("expect host showMoreApps").check.kind, CheckKind::HostRan);
    EXPECT_EQ(one("expect 2 host hideAd").check.kind, CheckKind::Event);
}

TEST(Script, LinesThatNeedTheJavaHost) {
    for (const char* line : {"host endGame", "host connectivity on", "expect host showAd", "wait until host showAd",
                             "host closes-app off", "host lacks isAvailAd"})
        EXPECT_TRUE(runner::talksToHost(one(line))) << line;
    // A counted host check, or one with a time window, reads the event log and not the host's
    // state, so it does not count as talking to the host even though the word is there.
    for (const char* line : {"expect 2 host hideAd", "expect host showAd within 1", "tap 1,1", "expect sound a.mp3"})
        EXPECT_FALSE(runner::talksToHost(one(line))) << line;
}

TEST(Script, HostLinesChooseHowTheHostAnswersAndWhichMethodsItLacks) {
    const struct {
        const char* line;
        CommandKind kind;
        const char* name;
        const char* value;
    } cases[] = {
        {"host connectivity on", CommandKind::HostAnswer, "connectivity", "on"},
        {"host interstitial off", CommandKind::HostAnswer, "interstitial", "off"},
        {"host video on", CommandKind::HostAnswer, "video", "on"},
        {"host watched off", CommandKind::HostAnswer, "watched", "off"},
        {"host closes-app on", CommandKind::HostAnswer, "closes-app", "on"},
        {"host lacks isConnected", CommandKind::HostLacks, "isConnected", ""},
        {"host endGame", CommandKind::Host, "endGame", ""},
    };
    // Only the on|off answers carry a value. A method to call and a method to lack both leave it
    // empty, so the kind alone tells those two apart.
    for (const auto& c : cases) {
        const runner::Command command = one(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.name, c.name) << c.line;
        EXPECT_EQ(command.value, c.value) << c.line;
    }
}

TEST(Script, FingersLandInsideTheDesignSpaceAndAForegroundFollowsABackground) {
    // The bounds include both edges, 0 and 1024 by 0 and 768. Offsets and fractions are not
    // checked here, since where they land depends on the node's place at run time.
    for (const char* line : {"tap 0,0", "tap 1024,768", "stroke 0,768 1024,0", "tap knob+5000,0", "tap knob@3,-1"})
        EXPECT_EQ(parse(line).errors, std::vector<std::string>()) << line;  // the edges, and offsets from nodes
    const runner::ParseResult parsed = parse("background\nforeground\nmonkey 5\nforeground\n");
    EXPECT_EQ(parsed.errors, std::vector<std::string>{"line 4: foreground without a background before it"});
}

TEST(Script, AWaitsTimeoutIsTheLastNumberWhenWhatComesBeforeIsAWholeCondition) {
    // A trailing number is the timeout only if the condition is complete without it. "tag 10"
    // needs its 10, so the default of 10 s applies, while "tag 10 4" waits 4 s. In the same way
    // the 2 after isScrollTime is the key's value, and "Count=4 5" looks for "Count=4" during 5 s.
    const struct {
        const char* line;
        double timeout;
        const char* value;
    } cases[] = {
        {"wait until visible hintHand", 10.0, ""},
        {"wait until visible hintHand 30", 30.0, ""},
        {"wait until spoon tag 10", 10.0, ""},
        {"wait until spoon tag 10 4", 4.0, ""},
        {"wait until key isScrollTime 2", 10.0, "2"},
        {"wait until log Count=4 5", 5.0, "Count=4"},
    };
    for (const auto& c : cases) {
        const runner::Command wait = one(c.line);
        EXPECT_EQ(wait.kind, CommandKind::WaitUntil) << c.line;
        EXPECT_DOUBLE_EQ(wait.seconds, c.timeout) << c.line;
        EXPECT_EQ(wait.check.value, c.value) << c.line;
    }
    // Events count from the wait's start.
    EXPECT_EQ(one("wait until sound tasty.mp3").check.scope, EventScope::SinceStep);
}

TEST(Script, BadLinesSayWhyWithTheirLineNumber) {
    // Each error is a piece of the message, not the whole of it, so some entries stop early, such
    // as the one for -0.5,10.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait soon", "wait takes SECONDS"},
        {"wait-background -1", "wait-background takes SECONDS"},
        {"wait until", "wait until takes CONDITION [SECONDS]"},
        {"tap knob+1", "'knob+1' is not a target"},
        {"down knob finger 10", "finger takes N (0 to 9)"},
        {"move", "move takes TARGET [SECONDS] [finger N]"},
        {"up finger", "up takes [finger N]"},
        {"stroke 10,10", "stroke takes TARGET X,Y"},
        {"stroke knob 5", "stroke needs at least one point"},
        {"host noSuchCall", "host: unknown METHOD 'noSuchCall' (known: myCppFunction, endGame)"},
        {"host connectivity maybe", "host takes METHOD, or connectivity on|off"},
        {"shot ../escape.png", "shot takes a plain FILE.png name"},
        {"expect 3 visible knob", "a count takes an event kind"},
        {"expect visible knob within 1", "within goes with an event check"},
        {"expect state Nothing 1", "unknown state 'Nothing' (known: FoodIndex, toolPhase)"},
        {"expect knob opacity 300", "opacity takes a whole number"},
        {"expect knob colour red", "expect: unknown check 'knob'"},
        {"set key onlyKey", "set takes key KEY VALUE or state NAME VALUE"},
        {"set state Nothing 1", "unknown state 'Nothing'"},
        {"nodes a b", "nodes takes [NODE]"},
        {"monkey 10 -1", "monkey: bad SEED '-1'"},
        {"tap 2000,100", "the point 2000,100 lies outside the 1024 x 768 design space"},
        {"drag knob -0.5,10", "the point -0.5,10 lies outside"},
        {"stroke knob 10,10 1024,768.5", "stroke: the point 1024,768.5 lies outside"},
        {"foreground", "foreground without a background before it"},
        {"host video maybe", "host takes METHOD, or connectivity on|off, interstitial on|off, video on|off"},
        {"host lacks noSuchMethod", "host lacks: unknown METHOD 'noSuchMethod' (known: isAvailAd, isConnected)"},
    };
    for (const auto& c : cases) {
        // The bad line comes third, after a good line and an empty one, and has a comment behind
        // it. That shows that empty lines count in the numbering and that the comment is cut off
        // before parsing.
        const runner::ParseResult parsed = parse(std::string("wait 1\n\n") + c.line + "  # a comment\n");
        // Fatal, since front() below needs an entry. Exactly one error also means that a bad line
        // is reported once and the good line not at all.
        ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
        // rfind with position 0 can match at the start alone, so this is a "begins with" test.
        EXPECT_EQ(parsed.errors.front().rfind("line 3: ", 0), 0u) << parsed.errors.front();
        EXPECT_NE(parsed.errors.front().find(c.error), std::string::npos) << c.line << " -> " << parsed.errors.front();
    }
}

}  // namespace

namespace {

// Every example line of the README's script language parses against the game's names.
TEST(Script, TheReadmesExamplesAreLinesThatParse) {
    // A README that cannot be opened gives no lines, and the test then fails on the two counts at
    // the end, not on the parse, which has nothing to reject.
    std::ifstream in(std::string(SOURCE_DIR) + "/README.md");
    std::string line, examples;
    bool inside = false;
    int count = 0;
    while (std::getline(in, line)) {
        // A heading of this level opens the section if it is the script one and closes it if it is
        // another. Inside it, lines indented by four spaces are taken as examples, so prose is
        // left out.
        if (line.rfind("### ", 0) == 0) inside = line == "### Script lines";
        if (inside && line.rfind("    ", 0) == 0) {
            examples += line + "\n";
            ++count;
        }
    }
    // This parser takes the text alone, without the short lists used above, so an example that
    // names something the game does not know fails here.
    const runner::ParseResult parsed = runner::parseGameScript(examples);
    EXPECT_EQ(parsed.errors, std::vector<std::string>());
    // Commands are counted apart from the lines because an example holding just a comment would
    // raise the line count without testing a command.
    EXPECT_GT(parsed.commands.size(), 30u);
    EXPECT_GT(count, 30);
}

}  // namespace
