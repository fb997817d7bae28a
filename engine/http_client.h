#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace engine {

class HttpClient;
class TaskQueue;

// Body caps: a request whose body would grow past its cap fails.
constexpr std::size_t kDocumentBodyCap = 256 * 1024;      // JSON documents
constexpr std::size_t kPictureBodyCap = 4 * 1024 * 1024;  // downloaded pictures

struct HttpResponse {
    // True only when the transfer completed AND the final status is 2xx.
    bool succeeded = false;
    // The last HTTP status received (after redirects); 0 when no answer came at all.
    long statusCode = 0;
    // Why it failed: libcurl's message, or "HTTP status N"; empty on success.
    std::string errorText;
    // The whole body when the transfer completed (even for a non-2xx status); empty when the
    // transfer failed, so a cut or oversized body is never handed on.
    std::vector<std::uint8_t> body;
    // With HttpRequest::decodePicture: the body decoded on the worker thread, within
    // kWebPictureLimits; null when the transfer failed or the body does not decode.
    TexturePtr picture;
    std::string tag;  // copied from the request
};

using HttpCallback = std::function<void(HttpClient& client, const HttpResponse& response)>;

// A GET request. The callback runs on the frame thread, and only while `owner` lives: an
// answer whose owner is gone (or that never had one) is dropped unseen.
// Redirects are followed only to http or https, never from https down to plain http, and only
// to addresses `addressAllowed` accepts; a refused redirect fails the request.
struct HttpRequest {
    std::string url;  // http:// or https:// only
    std::weak_ptr<const void> owner;
    HttpCallback callback;
    std::string tag;
    std::size_t bodyCap = kDocumentBodyCap;
    // The rule every address of the request must pass: the first one and each redirect target.
    // It runs on the worker thread, so it may use nothing but what it holds. Empty: any.
    std::function<bool(const std::string& url)> addressAllowed;
    bool decodePicture = false;  // see HttpResponse::picture
};

struct HttpClientOptions {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    long maxRedirects = 5;  // more hops fail the request
    std::string caFile;  // empty: the system's certificate store (tests point it at their own)
};

// libcurl on one worker thread. send() and the destructor belong to the frame thread; answers
// are posted to `completions` (which must outlive the client) and delivered when the frame
// thread runs it, in the order the transfers finished.
class HttpClient {
public:
    explicit HttpClient(TaskQueue& completions, HttpClientOptions options = {});
    ~HttpClient();  // stops the worker, cancels transfers, drops answers not yet delivered
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Never calls back synchronously: even an empty or invalid URL fails through the callback
    // on a later run of the completion queue.
    void send(HttpRequest request);

    // Requests sent and not yet delivered or dropped on the frame thread.
    std::size_t pendingRequests() const;

private:
    class Impl;
    std::shared_ptr<Impl> impl_;  // posted answers hold it weakly: none is delivered after us
};

}  // namespace engine
