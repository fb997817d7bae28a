#include "engine/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/image.h"
#include "engine/task_queue.h"
#include "engine/trace.h"

namespace engine {
namespace {

constexpr const char* kAllowedProtocols = "http,https";

void initCurlOnce() {
    static std::once_flag once;
    // Never cleaned up: other threads of the process may still be inside libcurl at exit.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The URL's scheme in lower case; empty when it does not parse.
std::string schemeOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return std::string();
    std::string scheme;
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        scheme = part;  // libcurl gives schemes in lower case
    }
    curl_free(part);
    curl_url_cleanup(parsed);
    return scheme;
}

// Empty when the URL may be sent under `allowed`; otherwise why not.
std::string urlProblem(const std::string& url, const std::function<bool(const std::string&)>& allowed) {
    if (url.empty()) return "empty URL";
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) return "invalid URL";
    if (scheme != "http" && scheme != "https") return "unsupported URL scheme";
    if (allowed && !allowed(url)) return "address not allowed";
    return std::string();
}

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

HttpResponse failure(long statusCode, std::string errorText) {
    HttpResponse response;
    response.statusCode = statusCode;
    response.errorText = std::move(errorText);
    return response;
}

using PostAnswer = std::function<void(std::uint64_t id, HttpResponse response)>;

// The worker thread and its curl multi handle. Only the worker touches the transfers; the
// frame thread hands over jobs under the mutex and wakes the worker up.
class Worker {
public:
    struct Job {
        std::uint64_t id = 0;
        std::string url;
        std::size_t bodyCap = 0;
        std::function<bool(const std::string&)> addressAllowed;
        bool decodePicture = false;
    };

    Worker(const HttpClientOptions& options, PostAnswer post) : options_(options), post_(std::move(post)) {
        initCurlOnce();
        multi_ = curl_multi_init();
        if (multi_) thread_ = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        if (thread_.joinable()) {
            curl_multi_wakeup(multi_);
            thread_.join();
        }
        if (multi_) curl_multi_cleanup(multi_);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void add(Job job) {
        if (!multi_) {
            post_(job.id, failure(0, "HTTP client not available"));
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        curl_multi_wakeup(multi_);
    }

private:
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        std::string url;  // of the hop in flight
        long hops = 0;
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
        bool overCap = false;
        bool headerComplete = false;  // the blank line that ends the answer's header came
        std::vector<std::uint8_t> body;
        char error[CURL_ERROR_SIZE] = {};
    };

    // Every header line of every answer (interim ones too): a status line starts a header, a
    // blank line ends it. A connection closed in between leaves the header incomplete.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
            transfer->headerComplete = false;
        } else if ((bytes == 2 && data[0] == '\r' && data[1] == '\n') || (bytes == 1 && data[0] == '\n')) {
            transfer->headerComplete = true;
        }
        return bytes;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (bytes > transfer->job.bodyCap - transfer->body.size()) {
            transfer->overCap = true;
            return 0;  // anything but `bytes` aborts the transfer
        }
        transfer->body.insert(transfer->body.end(), data, data + bytes);
        return bytes;
    }

    void run() {
        for (;;) {
            std::deque<Job> jobs;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) break;
                jobs.swap(incoming_);
            }
            for (Job& job : jobs) start(std::move(job));
            int running = 0;
            curl_multi_perform(multi_, &running);
            finishDone();
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Cancelled transfers are never answered: the client that asked is going away.
        for (auto& entry : transfers_) {
            curl_multi_remove_handle(multi_, entry.first);
            curl_easy_cleanup(entry.first);
        }
        transfers_.clear();
    }

    void start(Job job) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            post_(job.id, failure(0, "out of memory"));
            return;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->easy = easy;
        transfer->url = job.url;
        const std::uint64_t id = job.id;
        transfer->job = std::move(job);

        bool ok = true;
        auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
        set(CURLOPT_URL, transfer->url.c_str());
        set(CURLOPT_HTTPGET, 1L);
        set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        // Redirects are followed here, hop by hop, so that each target is checked first.
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caFile.empty()) set(CURLOPT_CAINFO, options_.caFile.c_str());
        set(CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
        set(CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
        // A Content-Length over the cap fails before any byte is kept; onBody catches the rest.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->job.bodyCap));
        set(CURLOPT_WRITEFUNCTION, &Worker::onBody);
        set(CURLOPT_WRITEDATA, transfer.get());
        set(CURLOPT_HEADERFUNCTION, &Worker::onHeader);
        set(CURLOPT_HEADERDATA, transfer.get());
        set(CURLOPT_ERRORBUFFER, transfer->error);
        set(CURLOPT_PRIVATE, transfer.get());
        set(CURLOPT_NOSIGNAL, 1L);     // no SIGALRM on a worker thread
        set(CURLOPT_PROXY, "");        // talk to the address asked, whatever the environment says
        if (!ok || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            post_(id, failure(0, "could not set up the transfer"));
            return;
        }
        transfers_.emplace(easy, std::move(transfer));
    }

    // Why the transfer may not go on to `target`; empty when it may.
    std::string redirectProblem(const Transfer& transfer, const std::string& target) const {
        if (transfer.hops >= options_.maxRedirects) return "too many redirects";
        const std::string problem = urlProblem(target, transfer.job.addressAllowed);
        if (!problem.empty()) return "redirect refused: " + problem;
        if (schemeOf(transfer.url) == "https" && schemeOf(target) == "http") return "redirect refused: https to http";
        return std::string();
    }

    // The same handle asks for the next hop, within what is left of the total timeout; false
    // when it could not be sent.
    bool follow(Transfer& transfer, const std::string& target) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                  transfer.started);
        const long left = options_.totalTimeoutMs - static_cast<long>(spent.count());
        if (left <= 0) return false;
        curl_multi_remove_handle(multi_, transfer.easy);
        transfer.url = target;
        ++transfer.hops;
        transfer.body.clear();
        transfer.overCap = false;
        transfer.headerComplete = false;
        transfer.error[0] = '\0';
        return curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.url.c_str()) == CURLE_OK &&
               curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT_MS, left) == CURLE_OK &&
               curl_multi_add_handle(multi_, transfer.easy) == CURLM_OK;
    }

    // The answer of the last hop, with the picture decoded when the request asked for it.
    static HttpResponse answerOf(Transfer& transfer, CURLcode result, long statusCode) {
        HttpResponse response;
        response.statusCode = statusCode;
        if (result != CURLE_OK) {
            if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
                response.errorText = "body larger than " + std::to_string(transfer.job.bodyCap) + " bytes";
            } else {
                response.errorText = transfer.error[0] ? transfer.error : curl_easy_strerror(result);
            }
            return response;
        }
        if (!transfer.headerComplete) {
            response.errorText = "answer cut short in its header";
            return response;
        }
        response.body = std::move(transfer.body);
        response.succeeded = statusCode >= 200 && statusCode <= 299;
        if (!response.succeeded) {
            response.errorText = "HTTP status " + std::to_string(statusCode);
        } else if (transfer.job.decodePicture) {
            Image image;
            if (decodeImage(response.body, image, kWebPictureLimits)) {
                response.picture = std::make_shared<Texture>(std::move(image), transfer.job.url);
            }
        }
        return response;
    }

    void finishDone() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;  // `message` dies with the handle
            auto found = transfers_.find(easy);
            if (found == transfers_.end()) continue;
            Transfer& transfer = *found->second;

            long statusCode = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &statusCode);
            const char* location = nullptr;
            if (result == CURLE_OK && transfer.headerComplete && isRedirect(statusCode) &&
                curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
                const std::string target = location;
                std::string problem = redirectProblem(transfer, target);
                if (problem.empty() && follow(transfer, target)) continue;
                if (problem.empty()) problem = "could not follow the redirect in time";
                const std::uint64_t id = transfer.job.id;
                curl_multi_remove_handle(multi_, easy);
                curl_easy_cleanup(easy);
                transfers_.erase(found);
                post_(id, failure(statusCode, problem));
                continue;
            }
            HttpResponse response = answerOf(transfer, result, statusCode);
            const std::uint64_t id = transfer.job.id;
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            transfers_.erase(found);
            post_(id, std::move(response));
        }
    }

    const HttpClientOptions options_;
    const PostAnswer post_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::deque<Job> incoming_;
    bool stopping_ = false;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::thread thread_;
};

}  // namespace

class HttpClient::Impl {
public:
    Impl(HttpClient& client, TaskQueue& completions) : client_(client), completions_(completions) {}

    // The worker posts each answer as a task that finds this object again through a weak
    // handle, so a task left in the queue after the client is gone does nothing.
    void start(const HttpClientOptions& options, std::weak_ptr<Impl> self) {
        self_ = self;
        TaskQueue* queue = &completions_;
        worker_ = std::make_unique<Worker>(options, [queue, self](std::uint64_t id, HttpResponse response) {
            queue->post([self, id, response = std::move(response)]() mutable {
                if (auto impl = self.lock()) impl->deliver(id, std::move(response));
            });
        });
    }

    void stop() {
        worker_.reset();
        waiting_.clear();  // the callbacks die here, on the frame thread
    }

    void send(HttpRequest request) {
        const std::uint64_t id = nextId_++;
        trace("http", "GET " + request.url);
        std::string problem = urlProblem(request.url, request.addressAllowed);
        Worker::Job job{id, request.url, request.bodyCap, std::move(request.addressAllowed), request.decodePicture};
        waiting_.emplace(id, Waiting{std::move(request.owner), std::move(request.callback),
                                     std::move(request.tag), std::move(request.url)});
        if (!problem.empty()) {
            completions_.post([self = self_, id, problem] {
                if (auto impl = self.lock()) impl->deliver(id, failure(0, problem));
            });
            return;
        }
        worker_->add(std::move(job));
    }

    std::size_t pending() const { return waiting_.size(); }

private:
    struct Waiting {
        std::weak_ptr<const void> owner;
        HttpCallback callback;
        std::string tag;
        std::string url;
    };

    void deliver(std::uint64_t id, HttpResponse response) {
        auto found = waiting_.find(id);
        if (found == waiting_.end()) return;
        Waiting waiting = std::move(found->second);
        waiting_.erase(found);
        // Held for the call, so a callback that removes its own owner finishes safely.
        std::shared_ptr<const void> owner = waiting.owner.lock();
        if (!owner) {
            trace("http", "dropped " + waiting.url);
            return;
        }
        trace("http", std::to_string(response.statusCode) + (response.succeeded ? " " : " failed ") + waiting.url);
        response.tag = std::move(waiting.tag);
        if (waiting.callback) waiting.callback(client_, response);
    }

    HttpClient& client_;
    TaskQueue& completions_;
    std::weak_ptr<Impl> self_;
    std::unique_ptr<Worker> worker_;
    std::unordered_map<std::uint64_t, Waiting> waiting_;  // frame thread only
    std::uint64_t nextId_ = 1;
};

HttpClient::HttpClient(TaskQueue& completions, HttpClientOptions options)
    : impl_(std::make_shared<Impl>(*this, completions)) {
    impl_->start(options, impl_);
}

HttpClient::~HttpClient() {
    impl_->stop();
}

void HttpClient::send(HttpRequest request) { impl_->send(std::move(request)); }

std::size_t HttpClient::pendingRequests() const { return impl_->pending(); }

}  // namespace engine
