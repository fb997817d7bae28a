#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/geometry.h"

namespace engine {

class Director;
class FileUtils;
class HttpClient;
class KeyValueStore;
class AudioEngine;
class Random;
class SystemServices;
class TaskQueue;
class TextureCache;

// The longest side of a visible size the engine draws, in pixels.
inline constexpr int kMostVisibleSide = 8192;

struct EngineConfig {
    std::string assetRoot;     // the packaged assets
    std::string writablePath;  // the per-user data folder (created on first use)
    std::uint32_t seed = 1;    // the random source
    Size visibleSize{1024.0f, 768.0f};
};

// The engine's services live from startEngine() to shutdownEngine(); tests start a fresh
// engine for every test. Accessing a service while no engine runs is a programming error.
void startEngine(const EngineConfig& config);
void shutdownEngine();  // commits the store, destroys every scene, node and service
bool engineRunning();

Director& director();
FileUtils& files();
KeyValueStore& store();
AudioEngine& audio();
Random& random();
SystemServices& systemServices();
TaskQueue& frameTasks();  // run at the start of each frame (host calls, HTTP answers)
HttpClient& httpClient();  // the shared client; its answers arrive through frameTasks()
TextureCache& textureCache();

// Posts work to the frame thread from any thread; false (and nothing posted) when no engine
// runs. Safe while the frame thread starts or shuts the engine down.
bool postToFrameThread(std::function<void()> task);

// The database file of the store inside the writable folder.
inline const char* kStoreFileName = "settings.sqlite";

}  // namespace engine
