#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/driver/session.h"
#include "tools/runner/event_watch.h"
#include "tools/runner/script.h"

namespace runner {

class ShotWriter;

// A script parsed against the game's names: its host methods, operations and state names.
ParseResult parseGameScript(const std::string& text);

struct PlayerOptions {
    std::string outDir;      // where screenshots go
    bool shots = true;       // false: no screenshot is taken (shot lines are skipped)
    bool keepGoing = false;  // false: the first failure stops the play
    std::uint32_t seed = 1;  // the monkey's seed where its line names none
    // Where the writable folder is kept after the run, for messages; empty: the session's.
    std::string keptWritable;
};

// Plays script commands on a session, as a player would, and checks what they expect. Prints
// each line as it plays and each failure as "FAILED line N: LINE: expected ...; observed ...".
// Once the game has ended (it ended itself, the host called endGame, or the host closed the
// app), it says when and how, the line that was playing stops at that frame, and every later
// line that plays fails as "line N: not played, the game has ended"; checks still look at
// what the game left.
// The events the checks count come through `events`, which the session's event observer
// feeds (tools/runner/event_watch.h).
class Player {
public:
    Player(driver::Session& session, EventWatch& events, std::ostream& out, PlayerOptions options);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Watches the events the commands check; call before the run's first event, so that
    // their counts start with it.
    void watch(const std::vector<Command>& commands);
    // Plays them in order; false once a failure stopped the play.
    bool play(const std::vector<Command>& commands);
    bool play(const Command& command);

    // A screenshot of what the screen shows, as FILE.png in the output folder.
    void shot(const std::string& file);
    // After every frame from now on, a screenshot of each scene entered, once its fade in is
    // over ("scene03_Name.png", numbered in the order entered).
    void shootEveryScene();
    // A failure outside any line (the demo's).
    void failed(const std::string& why);
    // A note in the output with the simulated time.
    void say(const std::string& what);
    // Writes the pending screenshots; a file that could not be written is a failure.
    void finish();

    // The screenshots written so far (all of them once finish has run).
    std::uint64_t shotsWritten() const;

    bool stopped() const { return stopped_; }
    bool gameEnded() const { return gameEnded_; }
    int failures() const { return failures_; }

private:
    struct Outcome {
        bool ok = false;
        std::string expected, observed;
    };
    void run(const Command& command);
    Outcome evaluate(const Check& check) const;
    Outcome evaluateEvent(const Check& check) const;
    Outcome evaluateNode(const Check& check) const;
    void fail(const std::string& why);
    void fail(const Outcome& outcome);
    // The world point of a target; false (failed) when there is none. A finger goes `down`
    // there: the node must be where a finger can touch it.
    bool resolve(const Target& target, bool down, engine::Vec2& world);
    bool freeFinger();
    void setKey(const std::string& key, const std::string& value);
    void printNodes(const std::string& path);
    void shootNewScenes();
    void afterFrame();
    // Notes the game's end when it came in the last frame; true once it has ended.
    bool noticeEnd();

    driver::Session& session_;
    EventWatch& events_;
    std::ostream& out_;
    PlayerOptions options_;
    std::unique_ptr<ShotWriter> shots_;
    const Command* current_ = nullptr;
    std::uint64_t scenesShot_ = 0;
    bool everyScene_ = false;
    int failures_ = 0;
    bool stopped_ = false;
    bool gameEnded_ = false;
    int frameWatch_;
};

}  // namespace runner
