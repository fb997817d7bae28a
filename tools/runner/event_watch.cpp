/*
 * Turns a stream of game events into counts that checks can ask for and into terminal lines with
 * repeats folded. EventWatch tests each observed event against the registered pairs of kind and
 * text, so a pair must be added before the events it should count, and startStep moves the point
 * that the per-step figures are measured from. Terminal puts events and player text into one
 * queue, and the time of each newcomer pushes out the lines that have waited long enough. Each of
 * the two classes guards its state with its own mutex.
 */
#include "tools/runner/event_watch.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace runner {
namespace {

// Bounds the recent events per category and the match times per watch, so memory does not grow
// with the length of a run.
constexpr std::size_t kLastKept = 5;

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The event categories a kind counts.
std::vector<std::string> categoriesOf(const std::string& kind) {
    // Effects and music are logged under separate categories, but a sound check accepts either.
    if (kind == "sound") return {"sound", "music"};
    return {kind};
}

}  // namespace

const std::vector<std::string>& eventKinds() {
    static const std::vector<std::string> kinds = {"scene", "sound", "music", "host", "log",
                                                   "key",   "file",  "system", "http"};
    return kinds;
}

bool isEventKind(const std::string& word) {
    const std::vector<std::string>& kinds = eventKinds();
    return std::find(kinds.begin(), kinds.end(), word) != kinds.end();
}

// The category must fit before the text is compared; how strict the comparison is depends on the
// kind.
bool eventMatches(const std::string& kind, const std::string& text, const driver::Event& event) {
    const std::string& seen = event.text;
    if (kind == "sound") {
        if (event.category == "sound") return seen == "effect " + text || seen == "effect " + text + " loop";
        if (event.category == "music") return seen == "play " + text || seen == "play " + text + " loop";
        return false;
    }
    if (event.category != kind) return false;
    if (kind == "scene") return seen == text;
    // The added space keeps a longer method name out: "hideAd" matches "hideAd 1" but not
    // "hideAdNow".
    if (kind == "host") return seen == text || startsWith(seen, text + ' ');
    // The slash makes the name match whole path parts: "a.png" fits "x/a.png" but not "x/ba.png".
    if (kind == "file") return seen == text || endsWith(seen, '/' + text);
    if (kind == "key") {
        // "KEY VALUE" is the write "KEY=VALUE"; "KEY" any write of the key.
        const std::size_t space = text.find(' ');
        // Only the first space separates key from value, so "NAME a b" looks for "NAME=a b".
        if (space != std::string::npos) return seen == text.substr(0, space) + '=' + text.substr(space + 1);
        return startsWith(seen, text + '=');
    }
    // An empty text is found in every event of the category.
    return seen.find(text) != std::string::npos;
}

// Indices stay valid because watches are never removed. A repeated pair keeps the longest window,
// so -1 and then 3 gives 3, but times already passed over are not recovered.
std::size_t EventWatch::add(const std::string& kind, const std::string& text, double window) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        if (watched_[i].kind == kind && watched_[i].text == text) {
            watched_[i].window = std::max(watched_[i].window, window);
            return i;
        }
    }
    Watched watch;
    watch.kind = kind;
    watch.text = text;
    watch.window = window;
    watched_.push_back(std::move(watch));
    return watched_.size() - 1;
}

void EventWatch::observe(const driver::Event& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++categoryCounts_[event.category];
    std::deque<driver::Event>& last = lastByCategory_[event.category];
    last.push_back(event);
    if (last.size() > kLastKept) last.pop_front();
    for (Watched& watch : watched_) {
        if (!eventMatches(watch.kind, watch.text, event)) continue;
        ++watch.total;
        ++watch.sinceStep;
        // The tiny tolerance absorbs rounding at the edge: with a step at 10 and a window of 2, an
        // event at 12.0 is kept and one at 12.1 is not.
        if (watch.window >= 0.0 && event.time <= stepStart_ + watch.window + 1e-9) watch.stepTimes.push_back(event.time);
        watch.lastTimes.push_back(event.time);
        if (watch.lastTimes.size() > kLastKept) watch.lastTimes.pop_front();
    }
}

// Totals and the last match times survive a new step.
void EventWatch::startStep(double time) {
    std::lock_guard<std::mutex> lock(mutex_);
    stepStart_ = time;
    for (Watched& watch : watched_) {
        watch.sinceStep = 0;
        watch.stepTimes.clear();
    }
}

double EventWatch::stepStart() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stepStart_;
}

// An index that add did not return makes at() throw std::out_of_range.
std::uint64_t EventWatch::total(std::size_t watch) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watched_.at(watch).total;
}

std::uint64_t EventWatch::sinceStep(std::size_t watch) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watched_.at(watch).sinceStep;
}

// The window must not exceed the one given to add, since later times were not stored and would be
// missing from the count.
std::uint64_t EventWatch::inWindow(std::size_t watch, double window) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::vector<double>& times = watched_.at(watch).stepTimes;
    return static_cast<std::uint64_t>(
        std::count_if(times.begin(), times.end(), [&](double t) { return t <= stepStart_ + window + 1e-9; }));
}

std::vector<double> EventWatch::lastTimes(std::size_t watch) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::deque<double>& times = watched_.at(watch).lastTimes;
    return {times.begin(), times.end()};
}

std::vector<driver::Event> EventWatch::lastEventsOf(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<driver::Event> events;
    for (const std::string& category : categoriesOf(kind)) {
        const auto it = lastByCategory_.find(category);
        if (it != lastByCategory_.end()) events.insert(events.end(), it->second.begin(), it->second.end());
    }
    // Each category is already in order of arrival, but two joined ones are not. At equal times
    // the stable sort leaves sounds before music.
    std::stable_sort(events.begin(), events.end(),
                     [](const driver::Event& a, const driver::Event& b) { return a.time < b.time; });
    if (events.size() > kLastKept) events.erase(events.begin(), events.end() - kLastKept);
    return events;
}

std::uint64_t EventWatch::categoryCount(const std::string& category) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A lookup with find leaves the map unchanged for a category that has not occurred.
    const auto it = categoryCounts_.find(category);
    return it == categoryCounts_.end() ? 0 : it->second;
}

std::map<std::string, std::uint64_t> EventWatch::categoryCounts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return categoryCounts_;
}

namespace {

std::string folded(const driver::Event& last, std::uint64_t count, double over) {
    std::string line = driver::formatEvent(last);
    if (count < 2) return line;
    char tally[64];
    std::snprintf(tally, sizeof tally, " \u00d7%llu over %.1f s", static_cast<unsigned long long>(count), over);
    return line + tally;
}

}  // namespace

Terminal::Terminal(std::ostream& out, double gap, double span) : out_(out), gap_(gap), span_(span) {}

Terminal::~Terminal() { finish(); }

void Terminal::event(const driver::Event& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Runs that have gone quiet must end first, or this event would be counted into one of them.
    advanceTo(event.time);
    const auto run = std::find_if(runs_.begin(), runs_.end(), [&event](const Run& r) {
        return r.event.category == event.category && r.event.text == event.text;
    });
    if (run == runs_.end()) {
        wait(event.time, driver::formatEvent(event));
        runs_.push_back({event, event.time, 0, 0});
        return;
    }
    // The count moves on to where this one came.
    if (run->held > 0) waiting_[run->at - shownCount_].movedOn = true;
    ++run->held;
    run->event.time = event.time;
    // A place counts from the first line ever queued, so it holds while the front is popped: with
    // 10 taken off and 3 waiting, the next place is 13, index 3.
    run->at = shownCount_ + waiting_.size();
    wait(event.time, folded(event, run->held, event.time - run->shown));
    // With repeats every 0.1 s after a line at 0.0, the one at 4.0 completes the span with 40
    // held. Resetting the count leaves that line unmarked, so it gets printed and the next repeat
    // starts a new tally.
    if (event.time - run->shown >= span_ - 1e-9) {
        run->shown = event.time;
        run->held = 0;
    }
}

std::ostream& Terminal::lines(std::function<double()> now) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_ = std::move(now);
    return stream_;
}

void Terminal::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    // At the end the clock may be gone: a part of a line goes last.
    if (!buffer_.pending.empty()) wait(waiting_.empty() ? 0.0 : waiting_.back().time, std::exchange(buffer_.pending, {}));
    advanceTo(-1.0);
    out_.flush();
}

void Terminal::playerLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The clock is called with the mutex held, so it must not call back into this terminal.
    const double now = now_ ? now_() : 0.0;
    advanceTo(now);
    wait(now, line);
}

// Callers of this and advanceTo already hold the mutex, which is not recursive.
void Terminal::wait(double time, std::string line) { waiting_.push_back({time, std::move(line), false}); }

void Terminal::advanceTo(double time) {
    // A line exactly `gap` old still waits: with 0.5, one from 1.0 goes out only once the time is
    // past 1.5.
    const auto over = [this, time](double then) { return time < 0.0 || time - then > gap_ + 1e-9; };
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [&over](const Run& run) { return over(run.event.time); }),
                runs_.end());
    while (!waiting_.empty() && over(waiting_.front().time)) {
        if (!waiting_.front().movedOn) out_ << waiting_.front().line << '\n';
        waiting_.pop_front();
        // Lines dropped unprinted count too, or the stored places would no longer fit the queue.
        ++shownCount_;
    }
}

// No put area is set, so each single character arrives here; the newline itself is not passed on.
int Terminal::LineBuffer::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') terminal_.playerLine(std::exchange(pending, {}));
    else pending += static_cast<char>(c);
    return c;
}

std::streamsize Terminal::LineBuffer::xsputn(const char* text, std::streamsize count) {
    // Without the unsigned cast, a byte 0xFF in a signed char would look like end of file and be
    // lost.
    for (std::streamsize i = 0; i < count; ++i) overflow(static_cast<unsigned char>(text[i]));
    return count;
}

}  // namespace runner
