// Plays the game headless from a script or a dish's demo and prints its event log.
//   runner [--size WxH] [--seed N] [--script FILE | --demo DISH|all] [--out DIR] [--seconds S]
//          [--web-service URL] [--writable DIR] [--no-shots] [--keep-going] [--java-host]
//   runner --list-steps
// Exit status: 0 when every step and expectation held, 1 when one failed, 2 for a bad command
// line or script (one line each, before anything of the game).
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop_host.h"
#include "app/runtime_settings.h"
#include "app/step_registry.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tools/driver/registry.h"
#include "tools/driver/session.h"
#include "tools/java_vm/java_vm.h"
#include "tools/runner/dish_demos.h"
#include "tools/runner/event_watch.h"
#include "tools/runner/player.h"
#include "tools/runner/script.h"

namespace {

// The game's library logs as it loads, before main; those lines wait until the command line
// is known to be good, so that a refusal comes first and alone.
std::vector<std::string>& logBeforeMain() {
    static std::vector<std::string> lines;
    return lines;
}
__attribute__((constructor(101))) void holdTheLogUntilMain() {
    engine::setLogSink([](const std::string& line) { logBeforeMain().push_back(line); });
}
void releaseTheLog() {
    engine::setLogSink(nullptr);
    for (const std::string& line : logBeforeMain()) std::fprintf(stderr, "%s\n", line.c_str());
    logBeforeMain().clear();
}

// Long enough for the title's loading animation, play and the dish selection's first seconds;
// the dish then plays to its end whatever the length.
constexpr double kDemoSeconds = 17.0;
// From a photo screen back to the dish selection, for the next dish of `--demo all`.
constexpr double kBackToDishesSeconds = 30.0;

struct Options {
    engine::Size size{driver::kDesignWidth, driver::kDesignHeight};
    std::uint32_t seed = 1;
    std::string script;
    std::string demo;
    std::string out;
    double seconds = -1.0;  // unset
    std::string webService;
    std::string writable;  // empty: a fresh folder for this run
    bool shots = true;
    bool keepGoing = false;
    bool javaHost = false;
    bool listSteps = false;
};

std::string dishNames() {
    std::string names;
    for (const runner::DishDemo& demo : runner::dishDemos()) names += std::string(names.empty() ? "" : ", ") + demo.name;
    return names;
}

void usage() {
    std::fprintf(stderr,
                 "usage: runner [--size WxH] [--seed N] [--script FILE | --demo DISH|all] [--out DIR] [--seconds S]\n"
                 "              [--web-service URL] [--writable DIR] [--no-shots] [--keep-going] [--java-host]\n"
                 "  --size WxH         visible size in pixels (default 1024x768)\n"
                 "  --seed N           seed of the random source and of monkey lines (default 1)\n"
                 "  --script FILE      the script to play\n"
                 "  --demo DISH|all    play a dish from the launch to its photo screen, or every dish in a\n"
                 "                     row (%s; the default without --script is the first)\n"
                 "  --out DIR          where the event log, screenshots and the writable folder go (default:\n"
                 "                     a new folder under /tmp)\n"
                 "  --seconds S        seconds to play after the script (default 0), or how long the demo\n"
                 "                     may take to reach its dish (default %.0f)\n"
                 "  --web-service URL  scheme and host of the web service, in place of the build's;\n"
                 "                     the desktop host then reports the device online\n"
                 "  --writable DIR     the game's writable folder (settings, photos, downloads),\n"
                 "                     kept after the run, so a later run starts where it ended\n"
                 "  --no-shots         take no screenshots (the demo's and the script's shot lines)\n"
                 "  --keep-going       report every failed check instead of stopping at the first\n"
                 "  --java-host        start the desktop Java host even when nothing talks to it\n"
                 "  --list-steps       print the opener of every registered step (for `go`), one a line\n",
                 dishNames().c_str(), kDemoSeconds);
}

bool parseSize(const std::string& text, engine::Size& out) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 1 || h < 1 || w > engine::kMostVisibleSide || h > engine::kMostVisibleSide) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

bool takesValue(const std::string& flag) {
    for (const char* known :
         {"--size", "--seed", "--script", "--demo", "--out", "--seconds", "--web-service", "--writable"})
        if (flag == known) return true;
    return false;
}

// "http://" or "https://" and a host, no spaces.
bool isWebAddress(const std::string& url) {
    const std::size_t scheme = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    return scheme > 0 && url.size() > scheme && url[scheme] != '/' &&
           url.find_first_of(" \t\r\n") == std::string::npos;
}

// A refusal: one line that says what is wrong.
bool refuse(const std::string& why) {
    std::fprintf(stderr, "runner: %s\n", why.c_str());
    return false;
}

// False when the run must not start: `help` for --help, otherwise a refusal was printed.
bool parseOptions(int argc, char** argv, Options& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            help = true;
            return false;
        }
        if (flag == "--list-steps") {
            options.listSteps = true;
            continue;
        }
        if (flag == "--no-shots") {
            options.shots = false;
            continue;
        }
        if (flag == "--keep-going") {
            options.keepGoing = true;
            continue;
        }
        if (flag == "--java-host") {
            options.javaHost = true;
            continue;
        }
        if (!takesValue(flag)) return refuse("unknown option " + flag + " (runner --help lists them)");
        if (i + 1 >= argc) return refuse(flag + " needs a value");
        const std::string value = argv[++i];
        if (flag == "--size") {
            if (!parseSize(value, options.size)) {
                std::fprintf(stderr, "runner: bad --size '%s' (WxH, 1 to 8192 each)\n", value.c_str());
                return false;
            }
        } else if (flag == "--seed") {
            char* end = nullptr;
            errno = 0;
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || seed > 0xffffffffULL || value[0] == '-') {
                std::fprintf(stderr, "runner: bad --seed '%s'\n", value.c_str());
                return false;
            }
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (flag == "--script") {
            options.script = value;
        } else if (flag == "--demo") {
            if (value != "all" && !runner::findDishDemo(value)) {
                std::fprintf(stderr, "runner: no demo for '%s' (known: %s, all)\n", value.c_str(), dishNames().c_str());
                return false;
            }
            options.demo = value;
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--seconds") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 86400) {
                std::fprintf(stderr, "runner: bad --seconds '%s'\n", value.c_str());
                return false;
            }
            options.seconds = seconds;
        } else if (flag == "--web-service") {
            if (!isWebAddress(value))
                return refuse("bad --web-service '" + value + "' (an http:// or https:// address)");
            options.webService = value;
        } else if (flag == "--writable") {
            std::error_code error;
            if (std::filesystem::exists(value, error) && !std::filesystem::is_directory(value, error))
                return refuse("--writable " + value + " is a file, not a folder");
            options.writable = value;
        }
    }
    std::error_code error;
    if (!options.script.empty() && std::filesystem::is_directory(options.script, error))
        return refuse("--script " + options.script + " is a folder, not a script");
    if (!options.script.empty() && !options.demo.empty()) {
        std::fprintf(stderr, "runner: --script and --demo exclude each other\n");
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool makeOutDir(std::string& out) {
    if (out.empty()) {
        char pattern[] = "/tmp/game-run-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) return false;
        out = made;
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    return !error && std::filesystem::is_directory(out, error);
}

// One dish's demo with its script.
struct PlannedDish {
    const runner::DishDemo* demo;
    std::vector<runner::Command> script;
};

// The script talks to the host (a native call, its connectivity answer, a check that one of its
// methods ran), or a demo does (a locked dish's reward), or the run asks for it: only then is
// the Java VM worth its start.
bool needsJavaHost(const Options& options, const std::vector<runner::Command>& commands,
                   const std::vector<PlannedDish>& dishes) {
    if (options.javaHost || !options.webService.empty()) return true;
    for (const runner::Command& command : commands)
        if (runner::talksToHost(command)) return true;
    for (const PlannedDish& dish : dishes)
        if (runner::isLockedAtLaunch(*dish.demo)) return true;
    return false;
}

// Starts a Java VM with the desktop host, so `host METHOD` travels the device's path: the Java
// side calls the game's native method on a Java thread of its own.
void startJavaHost() {
    if (!java_vm::start({DESKTOP_HOST_JAR})) {
        std::cout << "runner: no Java VM (is a JDK installed?): the game's calls into the host are skipped, "
                     "and host lines call the game directly\n";
        return;
    }
    for (auto& [name, call] : driver::hostNativeCalls()) {
        const std::string method = name;
        call = [method] { desktop_host::callNative(method, desktop_host::CallThread::NewJavaThread); };
    }
    std::cout << "runner: the desktop Java host is running\n";
}

void printSummary(const driver::Session& session, const runner::EventWatch& watch, const runner::Player& player,
                  const Options& options) {
    std::uint64_t total = 0;
    std::string byCategory;
    for (const auto& [category, count] : watch.categoryCounts()) {
        total += count;
        byCategory += (byCategory.empty() ? "" : ", ") + category + " " + std::to_string(count);
    }
    std::printf("summary: %.3f s simulated in %llu frames; scene '%s'; %llu events (%s)\n", session.time(),
                static_cast<unsigned long long>(session.frameCount()), session.sceneName().c_str(),
                static_cast<unsigned long long>(total), byCategory.empty() ? "none" : byCategory.c_str());
    std::printf("summary: %zu sound effects requested; music %s\n", engine::audio().effectRequests().size(),
                engine::audio().isMusicPlaying() ? engine::audio().musicFile().c_str() : "not playing");
    if (options.shots)
        std::printf("summary: %llu screenshot%s written to %s\n", static_cast<unsigned long long>(player.shotsWritten()),
                    player.shotsWritten() == 1 ? "" : "s", options.out.c_str());
    else
        std::printf("summary: no screenshots (--no-shots)\n");
}

// The launch, the title and the dish selection, then each dish, back to the dish selection
// from its photo screen for the next; a screenshot of every scene entered (once its fade in is
// over), of the title, of each dish's moments, and of the last frame.
void playDemo(driver::Session& session, runner::Player& player, const std::vector<PlannedDish>& dishes,
              double seconds) {
    player.shootEveryScene();
    for (std::size_t i = 0; i < dishes.size() && !player.stopped(); ++i) {
        const int failuresBefore = player.failures();
        if (!runner::reachDishSelection(session, player, i == 0 ? seconds : kBackToDishesSeconds)) {
            char took[32];
            std::snprintf(took, sizeof took, "%.1f s", i == 0 ? seconds : kBackToDishesSeconds);
            if (i > 0)
                player.failed("demo: the dish selection did not come back after the " + std::string(dishes[i - 1].demo->name));
            else if (player.failures() == failuresBefore)
                player.failed("demo: the " + std::string(dishes[i].demo->name) + " was not reached in " + took +
                              ": the dish selection never came (the game is in scene " + session.sceneName() +
                              "; --seconds gives it longer)");
            break;
        }
        runner::playDish(session, player, *dishes[i].demo, dishes[i].script);
    }
    player.shot("last.png");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!parseOptions(argc, argv, options, help)) {
        if (help) usage();
        return 2;
    }
    if (options.listSteps) {
        for (const StepDefinition* step : step_registry::allSteps()) std::printf("%s\n", step->openerName);
        return 0;
    }
    runtime_settings::setWebServiceHost(options.webService);

    std::vector<runner::Command> commands;
    std::vector<PlannedDish> dishes;
    if (!options.script.empty()) {
        std::string text;
        if (!readFile(options.script, text)) {
            std::fprintf(stderr, "runner: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        const runner::ParseResult parsed = runner::parseGameScript(text);
        if (!parsed.errors.empty()) {
            for (const std::string& error : parsed.errors)
                std::fprintf(stderr, "runner: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
        commands = parsed.commands;
    } else {
        for (const runner::DishDemo& demo : runner::dishDemos()) {
            const bool chosen = options.demo == "all" || options.demo == demo.name ||
                                (options.demo.empty() && &demo == &runner::dishDemos().front());
            if (!chosen) continue;
            PlannedDish dish{&demo, {}};
            std::vector<std::string> errors;
            if (!runner::loadDishScript(demo, dish.script, errors)) {
                for (const std::string& error : errors) std::fprintf(stderr, "runner: %s\n", error.c_str());
                return 2;
            }
            dishes.push_back(std::move(dish));
        }
    }
    if (!makeOutDir(options.out)) {
        std::fprintf(stderr, "runner: cannot make the output folder %s\n", options.out.c_str());
        return 2;
    }
    releaseTheLog();

    runner::EventWatch watch;
    runner::Terminal terminal(std::cout);
    std::ofstream eventLog(options.out + "/events.log");
    driver::SessionOptions sessionOptions;
    sessionOptions.visibleSize = options.size;
    sessionOptions.seed = options.seed;
    sessionOptions.writablePath = options.writable;
    sessionOptions.launch = false;
    // The log goes to its file as it happens; the session keeps only a little of it.
    sessionOptions.keptPerCategory = 16;
    // Against a web service, frames wait for its answers (bounded), so a run sees them in time.
    if (!options.webService.empty()) sessionOptions.webAnswerWaitMs = 5000;
    sessionOptions.onEvent = [&eventLog, &watch, &terminal](const driver::Event& event) {
        eventLog << driver::formatEvent(event) << '\n';
        terminal.event(event);
        watch.observe(event);
    };
    std::cout << "runner: " << options.size.width << "x" << options.size.height << ", seed " << options.seed
              << (options.script.empty() ? ", the demo" : ", script ") << options.script << '\n';
    if (needsJavaHost(options, commands, dishes)) startJavaHost();
    // With a web service to talk to, the device is online (the host's connectivity test).
    if (!options.webService.empty()) desktop_host::setOnline(true);

    int status = 0;
    {
        driver::Session session(sessionOptions);
        runner::PlayerOptions playerOptions;
        playerOptions.outDir = options.out;
        playerOptions.shots = options.shots;
        playerOptions.keepGoing = options.keepGoing;
        playerOptions.seed = options.seed;
        playerOptions.keptWritable = options.writable.empty() ? options.out + "/writable" : options.writable;
        runner::Player player(session, watch, terminal.lines([&session] { return session.time(); }), playerOptions);
        player.watch(commands);
        for (const PlannedDish& dish : dishes) player.watch(dish.script);

        // Settings and state set before anything else play before the launch.
        std::size_t first = 0;
        while (first < commands.size() && (commands[first].kind == runner::CommandKind::SetKey ||
                                           commands[first].kind == runner::CommandKind::SetState))
            player.play(commands[first++]);
        session.launch();

        if (options.script.empty()) {
            playDemo(session, player, dishes, options.seconds >= 0 ? options.seconds : kDemoSeconds);
        } else {
            for (std::size_t i = first; i < commands.size() && player.play(commands[i]); ++i) {
            }
            if (options.seconds > 0 && !player.stopped() && !player.gameEnded()) session.advance(options.seconds);
        }
        player.finish();
        terminal.finish();
        printSummary(session, watch, player, options);

        session.shutdown();
        java_vm::end();
        session.setEventObserver(nullptr);
        terminal.finish();
        if (!options.writable.empty()) {
            std::cout << "output: " << options.out << " (events.log); the writable folder stays in " << options.writable
                      << '\n';
        } else {
            const bool copied = session.copyWritableTo(options.out + "/writable");
            std::cout << "output: " << options.out << " (events.log, writable/" << (copied ? "" : " could not be copied")
                      << ")\n";
        }
        if (player.failures() > 0) {
            std::cout << "runner: " << player.failures() << " step(s) failed"
                      << (player.stopped() ? " (stopped at the first; --keep-going plays on)" : "") << '\n';
            status = 1;
        }
    }
    return status;
}
