#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "tools/driver/session.h"

namespace runner {

// The event kinds a check can count: scene, sound, music, host, log, key, file, system, http.
const std::vector<std::string>& eventKinds();
bool isEventKind(const std::string& word);

// Whether `event` counts for a check of `kind` with `text`:
//   scene NAME       the scene entered
//   sound FILE       the effect (looping or not), or the music played
//   host METHOD      the call, with any arguments
//   key KEY [VALUE]  a write of the key (with that value)
//   file NAME        a file written, by name or path
//   music, log, system, http TEXT   the event's text contains TEXT
bool eventMatches(const std::string& kind, const std::string& text, const driver::Event& event);

// Counts, as the events stream by, those that a script's checks ask about, so that nothing
// of the whole event log is kept: for each watched kind and text the total since the start,
// the count since the last step started and, up to the longest window asked for, the times.
// Events may come from other threads.
class EventWatch {
public:
    // Watches `kind` `text` (once for the same pair); `window` is the longest `within` it is
    // checked with (negative: none). Returns the watch's index.
    std::size_t add(const std::string& kind, const std::string& text, double window);
    void observe(const driver::Event& event);
    // A step starts at `time`: the counts since the step begin again.
    void startStep(double time);
    double stepStart() const;

    std::uint64_t total(std::size_t watch) const;
    std::uint64_t sinceStep(std::size_t watch) const;
    // Matches from the step's start to `window` seconds after it.
    std::uint64_t inWindow(std::size_t watch, double window) const;
    // The times of the last few matches (since the start), oldest first.
    std::vector<double> lastTimes(std::size_t watch) const;
    // The last few events of the kind's categories, oldest first, for failure messages.
    std::vector<driver::Event> lastEventsOf(const std::string& kind) const;
    // Events per category since the start.
    std::map<std::string, std::uint64_t> categoryCounts() const;
    std::uint64_t categoryCount(const std::string& category) const;

private:
    struct Watched {
        std::string kind, text;
        double window = -1.0;
        std::uint64_t total = 0, sinceStep = 0;
        std::vector<double> stepTimes;  // since the step's start, within `window`
        std::deque<double> lastTimes;
    };
    mutable std::mutex mutex_;
    std::vector<Watched> watched_;
    double stepStart_ = 0.0;
    std::map<std::string, std::deque<driver::Event>> lastByCategory_;
    std::map<std::string, std::uint64_t> categoryCounts_;
};

// The terminal's lines: the events, with a line that comes again and again folded, and the
// player's lines as they are. An event line like one shown less than `gap` seconds before is
// held and counted, and shown once, where the last of them came, as "[T] host hideAd ×40 over
// 4.0 s" (T the last one's time, the span from the one shown before): every `span` seconds
// while it goes on, and where it ends (one held alone is shown as it came). So that it can
// stand where it belongs, every line waits `gap` seconds of game time before it is shown. The
// event log keeps every event; this only spares the reader.
class Terminal {
public:
    explicit Terminal(std::ostream& out, double gap = 0.5, double span = 4.0);
    ~Terminal();  // finishes
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void event(const driver::Event& event);
    // A stream for the player's lines; `now` is the game time of a line once it is whole.
    std::ostream& lines(std::function<double()> now);
    // Shows every line that waits, and any part of a line.
    void finish();

private:
    struct Waiting {
        double time = 0.0;
        std::string line;
        bool movedOn = false;  // a run's count, shown further on
    };
    struct Run {
        driver::Event event;     // the last that came
        double shown = 0.0;      // when it was last shown
        std::uint64_t held = 0;  // since then
        std::uint64_t at = 0;    // its count's place among the waiting lines, while held
    };
    class LineBuffer : public std::streambuf {
    public:
        explicit LineBuffer(Terminal& terminal) : terminal_(terminal) {}
        std::string pending;

    protected:
        int overflow(int c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        Terminal& terminal_;
    };
    void playerLine(const std::string& line);
    // Time has come to `time`: the runs that have not come again for `gap` end, and the lines
    // that have waited long enough are shown (all of them when `time` is negative).
    void advanceTo(double time);
    void wait(double time, std::string line);

    std::mutex mutex_;
    std::ostream& out_;
    const double gap_, span_;
    std::vector<Run> runs_;
    std::deque<Waiting> waiting_;
    std::uint64_t shownCount_ = 0;  // lines ever taken off `waiting_`, for a place's index
    std::function<double()> now_;
    LineBuffer buffer_{*this};
    std::ostream stream_{&buffer_};
};

}  // namespace runner
