/*
 * Owns the engine's services as one global Context and hands them out through free functions.
 * startEngine builds a complete context before publishing it; shutdownEngine takes it apart step
 * by step and then unpublishes it. The accessors read the pointer without the lock and so belong
 * to the frame thread, while postToFrameThread checks and posts under the mutex.
 */
#include "engine/engine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/http_client.h"
#include "engine/key_value_store.h"
#include "engine/random.h"
#include "engine/system_services.h"
#include "engine/task_queue.h"
#include "engine/texture.h"

namespace engine {

namespace {

// Members are destroyed in reverse order, so the director goes before the services declared above
// it.
struct Context {
    explicit Context(const EngineConfig& config)
        : fileUtils(config.assetRoot, config.writablePath),
          rng(config.seed),
          directorInstance(config.visibleSize) {}

    FileUtils fileUtils;
    Random rng;
    TaskQueue tasks;
    AudioEngine audioEngine;
    SystemServices system;
    TextureCache textures;
    std::unique_ptr<KeyValueStore> keyValues;
    std::unique_ptr<HttpClient> http;  // after the task queue: it posts there
    Director directorInstance;
};

std::unique_ptr<Context> context;
// Guards `context` against other threads that post while the engine starts or stops.
std::mutex contextMutex;

Context& ctx() {
    if (!context) {
        std::fprintf(stderr, "engine: a service was used while no engine runs\n");
        std::abort();
    }
    return *context;
}

const Clock zeroClock{};

}  // namespace

void startEngine(const EngineConfig& config) {
    // A second start first shuts the old engine down, so its store is committed before the new one
    // is made.
    if (context) shutdownEngine();
    auto fresh = std::make_unique<Context>(config);
    // writablePath() also creates the folder, which has to happen before the store is given a file
    // in it.
    fresh->keyValues = std::make_unique<KeyValueStore>(fresh->fileUtils.writablePath() + kStoreFileName);
    fresh->http = std::make_unique<HttpClient>(fresh->tasks);
    std::lock_guard<std::mutex> lock(contextMutex);
    context = std::move(fresh);
}

void shutdownEngine() {
    if (!context) return;
    context->http.reset();  // no answer arrives after this
    // Scenes go while the context is still published, because an accessor called from their exit
    // code would abort afterwards.
    context->directorInstance.purge();
    // After the purge, so values that scenes store on their way out are committed too.
    if (context->keyValues) context->keyValues->commit();
    context->audioEngine.end();
    context->textures.removeAll();
    std::unique_ptr<Context> old;
    {
        // Only the move is locked. The services are destroyed after the lock is released, so a
        // post arriving meanwhile returns false instead of waiting.
        std::lock_guard<std::mutex> lock(contextMutex);
        old = std::move(context);
    }
}

bool postToFrameThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(contextMutex);
    if (!context) return false;
    context->tasks.post(std::move(task));
    return true;
}

bool engineRunning() { return context != nullptr; }

Director& director() { return ctx().directorInstance; }
FileUtils& files() { return ctx().fileUtils; }
KeyValueStore& store() { return *ctx().keyValues; }
AudioEngine& audio() { return ctx().audioEngine; }
Random& random() { return ctx().rng; }
SystemServices& systemServices() { return ctx().system; }
TaskQueue& frameTasks() { return ctx().tasks; }
HttpClient& httpClient() { return *ctx().http; }
TextureCache& textureCache() { return ctx().textures; }

// Unlike the other accessors this one works without an engine and then gives the zero clock.
const Clock& clock() { return context ? context->directorInstance.clock() : zeroClock; }
double now() { return clock().seconds; }

}  // namespace engine
