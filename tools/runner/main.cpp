// Plays the game headless from a script (or the default demo) and prints its event log.
//   runner [--size WxH] [--seed N] [--script FILE] [--out DIR] [--seconds S] [--web-service URL]
//          [--writable DIR]
// Exit status: 0 when every step and expectation held, 1 when one failed, 2 for a bad command
// line or script.
#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop_host.h"
#include "app/runtime_settings.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/jni/jni_bridge.h"
#include "engine/key_value_store.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "tools/driver/registry.h"
#include "tools/driver/session.h"
#include "tools/runner/omelet_demo.h"
#include "tools/runner/script.h"

namespace {

// Long enough for the title's loading animation, play and the dish selection's first seconds;
// the omelet then plays to its end whatever the length.
constexpr double kDemoSeconds = 17.0;

struct Options {
    engine::Size size{driver::kDesignWidth, driver::kDesignHeight};
    std::uint32_t seed = 1;
    std::string script;
    std::string out;
    double seconds = -1.0;  // unset
    std::string webService;
    std::string writable;  // empty: a fresh folder for this run
};

void usage() {
    std::fprintf(stderr,
                 "usage: runner [--size WxH] [--seed N] [--script FILE] [--out DIR] [--seconds S] "
                 "[--web-service URL] [--writable DIR]\n"
                 "  --size WxH         visible size in pixels (default 1024x768)\n"
                 "  --seed N           seed of the random source (default 1)\n"
                 "  --script FILE      the script to play (default: the demo)\n"
                 "  --out DIR          where screenshots and the writable folder go (default: a new\n"
                 "                     folder under /tmp)\n"
                 "  --seconds S        seconds to play after the script (default 0), or the length\n"
                 "                     of the demo (default %.0f)\n"
                 "  --web-service URL  scheme and host of the web service, in place of the build's;\n"
                 "                     the desktop host then reports the device online\n"
                 "  --writable DIR     the game's writable folder (settings, photos, downloads),\n"
                 "                     kept after the run, so a later run starts where it ended\n",
                 kDemoSeconds);
}

bool parseSize(const std::string& text, engine::Size& out) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") return false;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "runner: %s needs a value\n", flag.c_str());
            return false;
        }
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
            options.webService = value;
        } else if (flag == "--writable") {
            options.writable = value;
        } else {
            std::fprintf(stderr, "runner: unknown option %s\n", flag.c_str());
            return false;
        }
    }
    return true;
}

std::vector<std::string> namesOf(const driver::Registry& registry) {
    std::vector<std::string> names;
    for (const auto& entry : registry) names.push_back(entry.first);
    return names;
}

// Plays the commands on the session; counts what failed.
class Player {
public:
    Player(driver::Session& session, const std::string& outDir) : session_(session), outDir_(outDir) {}

    void play(const runner::Command& command) {
        current_ = &command;
        std::printf("[%8.3f] script %s\n", session_.time(), command.text.c_str());
        switch (command.kind) {
            case runner::CommandKind::Wait: session_.advance(command.seconds); break;
            case runner::CommandKind::Tap: {
                engine::Vec2 at;
                if (resolve(command.from, at)) session_.tapAt(at);
                break;
            }
            case runner::CommandKind::Drag: {
                engine::Vec2 from, to;
                if (resolve(command.from, from) && resolve(command.to, to)) session_.dragBetween(from, to, command.seconds);
                break;
            }
            case runner::CommandKind::Stroke: {
                engine::Vec2 start;
                if (!resolve(command.from, start)) break;
                std::vector<engine::Vec2> points{start};
                for (const engine::Vec2& p : command.points) points.push_back(session_.designToWorld(p));
                session_.strokeThrough(points, command.seconds);
                break;
            }
            case runner::CommandKind::KeyBack: session_.keyBack(); break;
            case runner::CommandKind::Background: session_.background(); break;
            case runner::CommandKind::Foreground: session_.foreground(); break;
            case runner::CommandKind::Host: session_.host(command.name); break;
            case runner::CommandKind::HostConnectivity: setConnectivity(command.value == "on"); break;
            case runner::CommandKind::Go: session_.go(command.name); break;
            case runner::CommandKind::Shot: shot(command.name); break;
            default: expect(command); break;
        }
    }

    int failures() const { return failures_; }
    void failed(const std::string& why) { fail(why); }

    // The running scene at the visible size, as a PNG in the output folder.
    void shot(const std::string& file) {
        engine::Image picture;
        std::vector<std::uint8_t> png;
        if (!engine::renderRunningScene(picture) || !engine::encodePng(picture, png)) {
            fail("nothing could be drawn");
            return;
        }
        const std::string path = outDir_ + "/" + file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        if (!out) {
            fail("cannot write " + path);
            return;
        }
        std::printf("[%8.3f] shot %s (%dx%d)\n", session_.time(), path.c_str(), picture.width, picture.height);
    }

private:
    void fail(const std::string& why) {
        ++failures_;
        if (current_) {
            std::printf("FAILED line %d: %s: %s\n", current_->line, current_->text.c_str(), why.c_str());
        } else {
            std::printf("FAILED: %s\n", why.c_str());
        }
    }

    bool resolve(const runner::Target& target, engine::Vec2& world) {
        if (target.isPoint) {
            world = session_.designToWorld(target.design);
            return true;
        }
        const engine::Node* node = session_.find(target.path);
        if (!node) {
            fail("no node '" + target.path + "' in the running scene");
            return false;
        }
        world = driver::Session::centreOf(node);
        return true;
    }

    void expect(const runner::Command& command) {
        const std::string& name = command.name;
        switch (command.kind) {
            case runner::CommandKind::ExpectScene:
                if (session_.sceneName() != name)
                    fail("the running scene is '" + session_.sceneName() + "'");
                break;
            case runner::CommandKind::ExpectVisible:
            case runner::CommandKind::ExpectHidden: {
                const engine::Node* node = session_.find(name);
                const bool wantShown = command.kind == runner::CommandKind::ExpectVisible;
                if (!node) fail("no node '" + name + "' in the running scene");
                else if (node->isVisibleInTree() != wantShown) fail(wantShown ? "it is hidden" : "it is visible");
                break;
            }
            case runner::CommandKind::ExpectKey: {
                engine::KeyValueStore& store = engine::store();
                if (!store.contains(name)) fail("the key is not stored");
                else if (store.getString(name) != command.value) fail("it holds '" + store.getString(name) + "'");
                break;
            }
            case runner::CommandKind::ExpectFile:
                if (!session_.fileExists(name)) fail("no such file in the writable folder " + session_.writablePath());
                break;
            case runner::CommandKind::ExpectSound:
                if (!session_.soundRequested(name)) fail("the sound was never requested");
                break;
            case runner::CommandKind::ExpectHost: expectHostRan(name); break;
            default: break;
        }
    }

    // True only when the desktop host's Java method ran (it records its calls), not when the
    // game merely asked for it.
    void expectHostRan(const std::string& method) {
        if (!engine::jni::javaVm()) fail("no Java host runs, so none of its methods ran");
        else if (!desktop_host::wasCalled(method)) fail("the host's " + method + " never ran");
    }

    void setConnectivity(bool online) {
        if (!engine::jni::javaVm()) fail("no Java host runs to answer the connectivity test");
        else desktop_host::setOnline(online);
    }

    driver::Session& session_;
    std::string outDir_;
    const runner::Command* current_ = nullptr;
    int failures_ = 0;
};

void printSummary(const driver::Session& session) {
    std::map<std::string, int> counts;
    const std::vector<driver::Event> events = session.events();
    for (const driver::Event& event : events) ++counts[event.category];
    std::string byCategory;
    for (const auto& entry : counts) byCategory += (byCategory.empty() ? "" : ", ") + entry.first + " " + std::to_string(entry.second);
    std::printf("summary: %.3f s simulated in %llu frames; scene '%s'; %zu events (%s)\n", session.time(),
                static_cast<unsigned long long>(session.frameCount()), session.sceneName().c_str(), events.size(),
                byCategory.empty() ? "none" : byCategory.c_str());
    std::printf("summary: %zu sound effects requested; music %s\n", engine::audio().effectRequests().size(),
                engine::audio().isMusicPlaying() ? engine::audio().musicFile().c_str() : "not playing");
}

// The title screen is past its loading animation and its play button answers.
bool titleReadyToPlay(const driver::Session& session) {
    if (session.sceneName() != "Splash") return false;
    const auto* menu = dynamic_cast<const engine::Menu*>(session.find("titleMenu"));
    return menu && menu->isEnabled() && session.isShown("playSprite");
}

// The launch, the title screen and, once play answers, a tap on it and the dish selection;
// then the omelet from the dish selection on (tools/runner/omelet_demo.h). A screenshot of
// every scene entered (after its first frame), of the omelet's moments, and of the last frame.
void playDemo(driver::Session& session, Player& player, double seconds) {
    const std::uint64_t end = session.frameCount() + static_cast<std::uint64_t>(std::llround(seconds * 60.0));
    std::size_t scenesShot = 0;
    auto shootNewScene = [&] {
        const std::vector<std::string> scenes = session.texts("scene");
        if (scenes.size() <= scenesShot) return;
        scenesShot = scenes.size();
        std::string name = scenes.back();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        player.shot("scene" + std::to_string(scenesShot) + "_" + name + ".png");
    };
    bool played = false;
    while (session.frameCount() < end) {
        session.frames(1);
        shootNewScene();
        if (!played && titleReadyToPlay(session)) {
            played = true;
            std::printf("[%8.3f] demo: tap play\n", session.time());
            session.tap(session.find("playSprite"));
        }
        if (played && session.sceneName() == "LevelSelect") {
            const std::string missed = runner::playOmeletDemo(session, [&](const std::string& file) {
                shootNewScene();
                player.shot(file);
            });
            shootNewScene();
            if (!missed.empty()) player.failed("demo: the omelet did not reach " + missed);
            break;
        }
    }
    player.shot("last.png");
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

}  // namespace

// Starts a Java VM with the desktop host, so `host METHOD` travels the device's path: the Java
// side calls the game's native method on a Java thread of its own.
void startJavaHost() {
    if (!engine::jni::createJavaVm({DESKTOP_HOST_JAR})) {
        std::printf("runner: no Java VM (is a JDK installed?): the game's calls into the host are skipped, "
                    "and host lines call the game directly\n");
        return;
    }
    for (auto& [name, call] : driver::hostNativeCalls()) {
        const std::string method = name;
        call = [method] { desktop_host::callNative(method, desktop_host::CallThread::NewJavaThread); };
    }
    std::printf("runner: the desktop Java host is running\n");
}

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        return 2;
    }
    runtime_settings::setWebServiceHost(options.webService);

    std::vector<runner::Command> commands;
    if (!options.script.empty()) {
        std::string text;
        if (!readFile(options.script, text)) {
            std::fprintf(stderr, "runner: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        const runner::ParseResult parsed =
            runner::parseScript(text, namesOf(driver::hostNativeCalls()), namesOf(driver::operations()));
        if (!parsed.errors.empty()) {
            for (const std::string& error : parsed.errors)
                std::fprintf(stderr, "runner: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
        commands = parsed.commands;
    }
    if (!makeOutDir(options.out)) {
        std::fprintf(stderr, "runner: cannot make the output folder %s\n", options.out.c_str());
        return 2;
    }

    driver::SessionOptions sessionOptions;
    sessionOptions.visibleSize = options.size;
    sessionOptions.seed = options.seed;
    sessionOptions.writablePath = options.writable;
    sessionOptions.launch = false;
    // Against a web service, frames wait for its answers (bounded), so a run sees them in time.
    if (!options.webService.empty()) sessionOptions.webAnswerWaitMs = 5000;
    std::ofstream eventLog(options.out + "/events.log");
    sessionOptions.onEvent = [&eventLog](const driver::Event& event) {
        const std::string line = driver::formatEvent(event);
        std::printf("%s\n", line.c_str());
        eventLog << line << '\n';
    };
    std::printf("runner: %gx%g, seed %u%s%s\n", options.size.width, options.size.height, options.seed,
                options.script.empty() ? ", the demo" : ", script ", options.script.c_str());
    startJavaHost();
    // With a web service to talk to, the device is online (the host's connectivity test).
    if (!options.webService.empty()) desktop_host::setOnline(true);
    driver::Session session(sessionOptions);
    session.launch();

    Player player(session, options.out);
    if (commands.empty() && options.script.empty()) {
        playDemo(session, player, options.seconds >= 0 ? options.seconds : kDemoSeconds);
        printSummary(session);
    } else {
        for (const runner::Command& command : commands) player.play(command);
        if (options.seconds > 0) session.advance(options.seconds);
    }

    session.shutdown();
    engine::jni::destroyJavaVm();
    session.setEventObserver(nullptr);
    if (!options.writable.empty()) {
        std::printf("output: %s (events.log); the writable folder stays in %s\n", options.out.c_str(),
                    options.writable.c_str());
    } else {
        const bool copied = session.copyWritableTo(options.out + "/writable");
        std::printf("output: %s (events.log, writable/%s)\n", options.out.c_str(), copied ? "" : " could not be copied");
    }
    if (player.failures() > 0) {
        std::printf("runner: %d step(s) failed\n", player.failures());
        return 1;
    }
    return 0;
}
