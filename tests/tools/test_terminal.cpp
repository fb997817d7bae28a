// The runner's terminal: a line that comes again and again is folded into a count where the
// last of them came; everything else stands as it came, in order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/runner/event_watch.h"

namespace {

// An event, or with `category` "player" a line of the player's at that time.
struct Line {
    double time;
    std::string category, text;
};

// Each call gets a fresh terminal. No finish() is called here, so the inner block must end before
// the text is read: destroying the terminal is what brings out the lines still held back.
std::string shown(const std::vector<Line>& lines) {
    std::ostringstream out;
    double now = 0.0;
    {
        runner::Terminal terminal(out);
        std::ostream& player = terminal.lines([&now] { return now; });
        for (const Line& line : lines) {
            // The player's stream takes its time from the clock lambda, which reads this variable
            // by reference, so it must be set before the line is written. Events carry their own
            // time.
            now = line.time;
            if (line.category == "player") player << line.text << '\n';
            else terminal.event({line.time, line.category, line.text});
        }
    }
    return out.str();
}

// Every 0.1 s from `from` for `count` lines.
std::vector<Line> steady(double from, int count, const std::string& text) {
    std::vector<Line> lines;
    // Working each time out from i keeps rounding errors from adding up: i = 40 gives exactly 4.0,
    // the moment at which the second case below expects a count.
    for (int i = 0; i < count; ++i) lines.push_back({from + i / 10.0, "host", text});
    return lines;
}

std::vector<Line> joined(std::vector<Line> a, const std::vector<Line>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Terminal, ARepeatedLineIsCountedWhereItsLastCameAndTheRestStandsInOrder) {
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::string expected;
    };
    // Ten lines at 0.0 to 0.9. The first is shown at once and the other nine become the count at
    // 0.9; the sound at 0.35 does not break the run. The line at 2.0 comes 1.1 s after the last
    // one and starts afresh.
    std::vector<Line> interleaved = steady(0.0, 10, "hideAd");
    interleaved.insert(interleaved.begin() + 4, {0.35, "sound", "effect tap.mp3"});
    interleaved.push_back({2.0, "host", "hideAd"});
    // A count leaves out the line already shown, and its span starts at the previous shown line.
    // The 90 lines of the second case thus give 1 + 40 + 40 + 9, with the last span 8.9 - 8.0 =
    // 0.9 s.
    const std::vector<Case> cases = {
        {"a run among other lines, and the same line again after a pause",
         interleaved,
         "[   0.000] host hideAd\n"
         "[   0.350] sound effect tap.mp3\n"
         "[   0.900] host hideAd \u00d79 over 0.9 s\n"
         "[   2.000] host hideAd\n"},
        {"a run that goes on is counted every 4 s",
         steady(0.0, 90, "hideAd"),
         "[   0.000] host hideAd\n"
         "[   4.000] host hideAd \u00d740 over 4.0 s\n"
         "[   8.000] host hideAd \u00d740 over 4.0 s\n"
         "[   8.900] host hideAd \u00d79 over 0.9 s\n"},
        {"two alike at once stand as they came; three, the first and a count of two",
         {{1.0, "sound", "effect a.mp3"}, {1.0, "sound", "effect a.mp3"}, {1.0, "key", "k=1"}, {1.0, "key", "k=1"},
          {1.0, "key", "k=1"}},
         "[   1.000] sound effect a.mp3\n"
         "[   1.000] sound effect a.mp3\n"
         "[   1.000] key k=1\n"
         "[   1.000] key k=1 \u00d72 over 0.0 s\n"},
        {"lines alike but of other kinds are not one run",
         {{0.0, "log", "hideAd"}, {0.1, "host", "hideAd"}},
         "[   0.000] log hideAd\n"
         "[   0.100] host hideAd\n"},
        {"the player's lines stand where they came and are never folded",
         joined(joined({{0.0, "host", "isConnected"}, {0.2, "player", "[   0.200] script tap knob"},
                        {0.2, "player", "[   0.200] script tap knob"}},
                       steady(0.3, 3, "isConnected")),
                {{0.6, "player", "FAILED line 3: tap knob"}}),
         "[   0.000] host isConnected\n"
         "[   0.200] script tap knob\n"
         "[   0.200] script tap knob\n"
         "[   0.500] host isConnected \u00d73 over 0.5 s\n"
         "FAILED line 3: tap knob\n"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing case by its
    // description.
    for (const Case& c : cases) EXPECT_EQ(shown(c.lines), c.expected) << c.what;
}

TEST(Terminal, WhatWaitsIsShownWhenItFinishesAndAPartLineToo) {
    std::ostringstream out;
    runner::Terminal terminal(out);
    std::ostream& player = terminal.lines([] { return 0.0; });
    terminal.event({0.0, "scene", "Splash"});
    // No newline is written here; the expected text shows that finish() ends the open line itself.
    player << "summary: half";
    EXPECT_EQ(out.str(), "");  // both wait for the events of the next half second
    terminal.finish();
    EXPECT_EQ(out.str(), "[   0.000] scene Splash\nsummary: half\n");
}

}  // namespace
