/*
 * Drives the HTTP client against loopback servers and checks what reaches the callback: success,
 * status, body, tag, picture and error text. A test scripts an answer on the server, sends a
 * request, then runs the task queue by hand until the recorded answer shows up, so callbacks run
 * on the test's own thread. The fixture shares one server, one queue, one set of options and an
 * owner token among its helpers; its client is made at first use, so options have to be set before
 * the first request. Named gates on the server and its request count let tests fix the order of
 * events. The certificate test stands outside the fixture because each of its cases needs its own
 * server and client.
 */
#include "engine/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/image.h"
#include "engine/loopback_http_server.h"
#include "engine/task_queue.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing_support::LoopbackHttpServer;
using testing_support::RefusingPort;
using testing_support::TestCertificateAuthority;

// Copies byte for byte, zero bytes included, so PNG data can pass through a string as well as text
// can.
std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Held through a shared_ptr by both the callback and the test, so either may go first. `calls`
// counts the callback's runs, which tells no answer (0) from a repeated one (2); `response` keeps
// the latest.
struct Answer {
    int calls = 0;
    HttpResponse response;
};

// Runs the completion queue as the frame loop would, until `done` holds. Real time is spent
// here only while the loopback transfers run; the bound keeps a broken client from hanging.
bool pumpUntil(TaskQueue& queue, const std::function<bool()>& done, int timeoutMs = 10'000) {
    // The steady clock does not jump when the system time is changed, so the bound holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tasks run before the check, so an answer already posted is seen without a sleep. The
        // deadline is looked at after `done`, so a condition met by the last run still counts as
        // success.
        queue.runPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Sends `request` with a callback that records its answer.
std::shared_ptr<Answer> sendRecorded(HttpClient& client, HttpRequest request) {
    auto answer = std::make_shared<Answer>();
    // The callback owns a share of the answer, so a reply that comes after the test let go of its
    // pointer still writes to live memory. A callback the caller had set is replaced.
    request.callback = [answer](HttpClient&, const HttpResponse& response) {
        ++answer->calls;
        answer->response = response;
    };
    client.send(std::move(request));
    return answer;
}

// The caller has to keep `owner` alive until the answer is in: the request does not do so, and an
// answer whose owner is gone is dropped without a call.
std::shared_ptr<Answer> sendTo(HttpClient& client, const std::string& url, const std::shared_ptr<int>& owner,
                               std::size_t bodyCap = kDocumentBodyCap) {
    HttpRequest request;
    request.url = url;
    request.owner = owner;
    request.bodyCap = bodyCap;
    return sendRecorded(client, std::move(request));
}

// A file name of this process alone: ctest runs the tests in parallel processes.
std::string tempFile(const std::string& name) {
    // For process 123, "ca.pem" becomes http_client_123_ca.pem in the test framework's temporary
    // directory. Only the name is built; no file is created.
    return testing::TempDir() + "http_client_" + std::to_string(::getpid()) + "_" + name;
}

class HttpClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs against a server that is not
    // listening.
    void SetUp() override { ASSERT_TRUE(server.listening()); }

    // Built on the first call and not in SetUp, so that a test can change `options` beforehand.
    // Tests that do so change them before their first fetch or send.
    HttpClient& client() {
        if (!client_) client_ = std::make_unique<HttpClient>(queue, options);
        return *client_;
    }
    // Calling client() after this makes a new client, so a test that looks at the aftermath must
    // go through the queue alone.
    void destroyClient() { client_.reset(); }

    // Returns without waiting: the answer still has zero calls until the queue is run.
    std::shared_ptr<Answer> send(const std::string& url, std::size_t bodyCap = kDocumentBodyCap) {
        return sendTo(client(), url, owner, bodyCap);
    }
    // The qualification is needed: inside the class the plain name finds this one-argument member
    // and hides the free function.
    bool pumpUntil(const std::function<bool()>& done) { return engine::pumpUntil(queue, done); }

    HttpResponse fetch(const std::string& url, std::size_t bodyCap = kDocumentBodyCap) {
        HttpRequest request;
        request.url = url;
        request.bodyCap = bodyCap;
        return fetch(std::move(request));
    }
    // The request on behalf of `owner`, answered.
    HttpResponse fetch(HttpRequest request) {
        // Replaces whatever owner the caller set, so a test that needs another owner has to send
        // the request itself.
        request.owner = owner;
        // Copied before the request is moved from, since the failure message below still needs it.
        const std::string url = request.url;
        auto answer = sendRecorded(client(), std::move(request));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the count below fails too and a default response is
        // returned.
        EXPECT_TRUE(pumpUntil([&] { return answer->calls > 0; })) << url;
        EXPECT_EQ(answer->calls, 1);
        // A request has to stop counting as pending by the time the run that answered it is over.
        // This also means fetch must not be used while another request is in flight.
        EXPECT_EQ(client().pendingRequests(), 0u);
        return answer->response;
    }

    LoopbackHttpServer server;
    TaskQueue queue;
    HttpClientOptions options;
    std::shared_ptr<int> owner = std::make_shared<int>(0);

private:
    std::unique_ptr<HttpClient> client_;
};

// Separates the two notions of failure: a 404 arrives with its body "body of 404" intact, yet
// `succeeded` is false and the error text reads "HTTP status 404".
TEST_F(HttpClientTest, SuccessNeedsA2xxStatusAndOtherStatusesKeepTheirBody) {
    struct Case {
        int status;
        bool succeeded;
    };
    const Case cases[] = {{200, true}, {204, true}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status/" + std::to_string(c.status);
        // HTTP allows no body on a 204, so that case expects an empty one and shows that an empty
        // body alone is no failure.
        const std::string body = c.status == 204 ? "" : "body of " + std::to_string(c.status);
        server.serve(path, LoopbackHttpServer::answer(c.status, body));

        HttpResponse response = fetch(server.url(path));
        EXPECT_EQ(response.succeeded, c.succeeded);
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(text(response.body), body);
        EXPECT_EQ(response.errorText, c.succeeded ? "" : "HTTP status " + std::to_string(c.status));
    }
}

TEST_F(HttpClientTest, AnswersOnTheQueueWithTheTagAndCallbacksMaySendAgain) {
    server.serve("/list", LoopbackHttpServer::answer(200, R"({"list":[]})"));
    server.serve("/icon", LoopbackHttpServer::answer(200, "icon bytes"));

    std::vector<std::string> seen;
    HttpRequest request;
    request.url = server.url("/list");
    request.owner = owner;
    request.tag = "GET test1";
    // Captures by reference are fine here because the test body waits for both answers before its
    // locals go away. The client comes in as a parameter, so a callback needs no pointer of its
    // own to send again.
    request.callback = [&](HttpClient& client, const HttpResponse& response) {
        seen.push_back(response.tag + " " + text(response.body));
        HttpRequest next;  // the next download starts from inside the answer, as chains do
        next.url = server.url("/icon");
        next.owner = owner;
        // This callback runs after the outer one has returned. Of the outer names it uses only
        // `seen`, which belongs to the test body, so nothing it refers to is gone by then.
        next.callback = [&](HttpClient&, const HttpResponse& icon) { seen.push_back("[" + icon.tag + "] " + text(icon.body)); };
        client.send(std::move(next));
    };
    client().send(std::move(request));
    EXPECT_EQ(client().pendingRequests(), 1u);
    // The server has the request by now, yet the queue has not been run since, so `seen` must
    // still be empty however fast the reply comes.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(seen.empty()) << "answers wait for the frame thread to run the queue";

    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    // The second request set no tag and gets an empty one back, hence "[]": a tag belongs to its
    // own request and is not handed on to the next.
    EXPECT_THAT(seen, testing::ElementsAre(R"(GET test1 {"list":[]})", "[] icon bytes"));
    EXPECT_EQ(client().pendingRequests(), 0u);
}

TEST_F(HttpClientTest, UnusableUrlsFailThroughTheCallbackOnALaterRun) {
    // In order: nothing, no scheme, a local file, a scheme other than http or https, and http
    // without a host.
    const char* urls[] = {"", "not a url", "file:///etc/hostname", "ftp://127.0.0.1/file", "http://"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        std::shared_ptr<Answer> answer;
        // `answer` is filled in when the task runs, not when it is posted; the assertion on it
        // below proves that the task did run.
        queue.post([&] { answer = send(url); });  // sent from inside a frame's task run
        queue.runPending();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->calls, 0) << "never answered within the run that sent it";
        // There is no wait before this second run, so the failure must already be on the queue. A
        // caller thus gets its error after send has returned, never from within it, and needs no
        // special case for a bad address.
        queue.runPending();
        ASSERT_EQ(answer->calls, 1);
        EXPECT_FALSE(answer->response.succeeded);
        EXPECT_EQ(answer->response.statusCode, 0);
        EXPECT_FALSE(answer->response.errorText.empty());
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    RefusingPort refusing;
    HttpResponse response = fetch("http://127.0.0.1:" + std::to_string(refusing.port()) + "/x");
    EXPECT_FALSE(response.succeeded);
    // Status 0 means that no HTTP status was received, which sets a failed connection apart from
    // an error page such as a 404.
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_FALSE(response.errorText.empty());
}

TEST_F(HttpClientTest, AnswerSlowerThanTheTotalTimeoutFails) {
    // Set before fetch creates the client. 300 ms lies far below the 10 s bound of pumpUntil, so
    // it is the client's own timeout that ends the wait.
    options.totalTimeoutMs = 300;
    server.hang("/slow");
    HttpResponse response = fetch(server.url("/slow"));
    EXPECT_FALSE(response.succeeded);
    EXPECT_THAT(response.errorText, HasSubstr("timed out"));
    EXPECT_TRUE(response.body.empty());
}

// The cap is inclusive: 1000 bytes pass with a cap of 1000, and 1001 fail. A refused body is
// dropped whole; the first 1000 bytes are not handed over.
TEST_F(HttpClientTest, BodiesOverTheCapFailWithOrWithoutALength) {
    const std::string atCap(1000, 'a');
    const std::string overCap(1001, 'b');
    // 307,200 bytes, a size between the two caps: the last two cases send the same body and differ
    // in the cap alone.
    const std::string picture(300 * 1024, 'p');
    struct Case {
        const char* name;
        std::string rawAnswer;
        std::size_t cap;
        std::size_t bodySize;  // 0: the request fails
    };
    // A chunked answer declares no total, so there the bytes must be counted as they arrive. The
    // 5000-byte case sends no body at all, so the declared length alone has to trigger the cap
    // error and not a complaint about a short body.
    const Case cases[] = {
        {"exactly the cap", LoopbackHttpServer::answer(200, atCap), 1000, 1000},
        {"exactly the cap, chunked", LoopbackHttpServer::chunkedAnswer(atCap), 1000, 1000},
        {"Content-Length over the cap", LoopbackHttpServer::answer(200, overCap), 1000, 0},
        {"Content-Length over the cap, body never sent",
         "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n", 1000, 0},
        {"chunked over the cap", LoopbackHttpServer::chunkedAnswer(overCap), 1000, 0},
        {"404 page over the cap", LoopbackHttpServer::answer(404, overCap), 1000, 0},
        {"picture with the document cap", LoopbackHttpServer::chunkedAnswer(picture), kDocumentBodyCap, 0},
        {"picture with the picture cap", LoopbackHttpServer::chunkedAnswer(picture), kPictureBodyCap, picture.size()},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/cap/" + std::to_string(index++);
        server.serve(path, c.rawAnswer);
        HttpResponse response = fetch(server.url(path), c.cap);
        EXPECT_EQ(response.succeeded, c.bodySize != 0);
        EXPECT_EQ(response.body.size(), c.bodySize);
        if (c.bodySize == 0) {
            // The cap error also wins over the status: the oversized 404 page reports "body larger
            // than 1000 bytes", not "HTTP status 404".
            EXPECT_EQ(response.errorText, "body larger than " + std::to_string(c.cap) + " bytes");
        }
    }
}

// Cut in the body or in the header: a connection closed after the status line is no empty 200.
TEST_F(HttpClientTest, AnswersCutShortFail) {
    // In order: 10 of 100 declared bytes; a chunk announced as hexadecimal 40, so 64 bytes, that
    // holds 5; a header line cut in the middle; a whole header line without the blank line that
    // ends the header; a bare status line; and a redirect cut after its Location.
    const std::string cases[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten b",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n40\r\nshort",
        "HTTP/1.1 200 OK\r\nContent-Ty",
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n",
        "HTTP/1.1 200 OK\r\n",
        "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nConte",
    };
    int index = 0;
    for (const std::string& raw : cases) {
        SCOPED_TRACE(raw);
        const std::string path = "/cut/" + std::to_string(index++);
        server.serve(path, raw);
        HttpResponse response = fetch(server.url(path));
        EXPECT_FALSE(response.succeeded);
        // The status line did arrive, so its code is reported even though the request failed.
        // Callers must therefore look at `succeeded` and not take a 200 as proof of success.
        EXPECT_EQ(response.statusCode, raw.find(" 302 ") != std::string::npos ? 302 : 200);
        EXPECT_TRUE(response.body.empty());
        EXPECT_FALSE(response.errorText.empty());
    }
    // The redirect is the last case and has index 5. Had it been followed, the last path asked for
    // would be "/elsewhere".
    EXPECT_EQ(server.requestedPaths().back(), "/cut/5") << "a cut redirect is not followed";
}

// Every hop is checked like the first address: http or https only, never down from https to
// http, within the request's own rule and the redirect limit. A refused hop is never asked for.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhereTheFirstAddressMayGo) {
    const std::string secretPath = tempFile("redirect_target.txt");
    // The file really exists, so a client that followed the file redirect would come back with its
    // contents and fail the checks. The temporary stream closes at the end of the statement, which
    // writes the text out.
    std::ofstream(secretPath) << "local file contents";
    RefusingPort ftpPort;  // libcurl would follow ftp by default; nothing may connect here
    TestCertificateAuthority authority(tempFile("redirect_ca.pem"));
    ASSERT_TRUE(authority.ok());
    LoopbackHttpServer secure(authority.serverContext("IP:127.0.0.1"));
    ASSERT_TRUE(secure.listening());
    // Both options must be in place before the first fetch below creates the client. Without the
    // authority's file the https cases would fail on the certificate and not on the redirect
    // rules.
    options.caFile = authority.caFile();
    options.maxRedirects = 3;

    server.serve("/target", LoopbackHttpServer::answer(200, "redirected"));
    // A relative Location, resolved against the address that sent it. The "two hops" case goes 302
    // to "/hop", then 301 to "/target": two redirects, within the limit of three.
    server.serve("/hop", LoopbackHttpServer::answer(301, "", "Location: /target\r\n"));
    // The "another host" case names the same server and port as localhost, so the request's own
    // rule is the only thing that can refuse it.
    const struct {
        const char* what;
        bool fromHttps;
        std::string target;  // empty: the redirect's own address, for ever
        std::string error;   // empty: followed to "/target"
    } cases[] = {
        {"to http on the same host", false, server.url("/target"), ""},
        {"two hops", false, server.url("/hop"), ""},
        {"https to https", true, secure.url("/target"), ""},
        {"https to http", true, server.url("/target"), "redirect refused: https to http"},
        {"to another host", false, "http://localhost:" + std::to_string(server.port()) + "/target",
         "redirect refused: address not allowed"},
        {"to a file", false, "file://" + secretPath, "redirect refused: unsupported URL scheme"},
        {"to ftp", false, "ftp://127.0.0.1:" + std::to_string(ftpPort.port()) + "/file",
         "redirect refused: unsupported URL scheme"},
        {"a loop", false, "", "too many redirects"},
    };
    secure.serve("/target", LoopbackHttpServer::answer(200, "redirected"));
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The downgrade case has to begin on the TLS server; its target then lies on the plain
        // one.
        LoopbackHttpServer& first = c.fromHttps ? secure : server;
        const std::string path = "/redirect/" + std::to_string(index++);
        first.serve(path, LoopbackHttpServer::answer(302, "", "Location: " + (c.target.empty() ? path : c.target) + "\r\n"));
        // Both servers count over the whole test, so each case compares with the numbers from
        // before it.
        const std::size_t plainBefore = server.requestCount(), secureBefore = secure.requestCount();

        HttpRequest request;
        request.url = first.url(path);
        request.addressAllowed = [](const std::string& url) {
            return url.rfind("http://127.0.0.1:", 0) == 0 || url.rfind("https://127.0.0.1:", 0) == 0;
        };
        const HttpResponse response = fetch(std::move(request));
        // Summed over both servers, because a wrongly followed hop may end on either one.
        const std::size_t asked = server.requestCount() - plainBefore + secure.requestCount() - secureBefore;
        if (c.error.empty()) {
            EXPECT_TRUE(response.succeeded);
            EXPECT_EQ(text(response.body), "redirected");
        } else {
            EXPECT_FALSE(response.succeeded);
            // A refused hop leaves the status of the redirect that named it.
            EXPECT_EQ(response.statusCode, 302);
            EXPECT_EQ(response.errorText, c.error);
            EXPECT_TRUE(response.body.empty());
            EXPECT_EQ(asked, c.target.empty() ? 4u : 1u) << "a loop: the first address and three redirects";
        }
    }
    std::remove(secretPath.c_str());
}

// The rule covers the first address as well as the hops. The error text has no "redirect refused:
// " in front, which tells the two apart.
TEST_F(HttpClientTest, AFirstAddressOutsideTheRequestsRuleIsNeverAskedFor) {
    HttpRequest request;
    request.url = server.url("/x");
    request.addressAllowed = [](const std::string&) { return false; };
    const HttpResponse response = fetch(std::move(request));
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.errorText, "address not allowed");
    EXPECT_EQ(server.requestCount(), 0u);
}

// Returned as a string because the server takes its bodies as strings. A failed encode is recorded
// as a test failure, and the function still returns.
std::string encodedPicture(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    // Widened before multiplying, so the product is not formed in int. A 120 x 90 picture takes
    // 43,200 bytes.
    image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0x80);
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(encodePng(image, png));
    return text(png);
}

// Pictures come decoded off the frame thread, within the limits of network pictures.
TEST_F(HttpClientTest, APictureArrivesDecodedOrNotAtAll) {
    // "GIF89a" is a bare signature with no image behind it. The last picture is a valid PNG, one
    // pixel past the 4096 allowed on a side, so it is the limit that turns it away.
    const struct {
        const char* what;
        std::string body;
        int width;  // 0: no picture
    } cases[] = {
        {"icon", encodedPicture(120, 90), 120},
        {"not a picture", "GIF89a", 0},
        {"wider than a web picture may be", encodedPicture(4097, 1), 0},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "/picture/" + std::to_string(index++);
        server.serve(path, LoopbackHttpServer::answer(200, c.body));
        HttpRequest request;
        request.url = server.url(path);
        request.bodyCap = kPictureBodyCap;
        request.decodePicture = true;
        const HttpResponse response = fetch(std::move(request));
        // Download and decoding are judged apart: bytes that make no picture still count as a
        // successful request, so users of `picture` must test it for null.
        EXPECT_TRUE(response.succeeded);
        if (c.width == 0) {
            EXPECT_EQ(response.picture, nullptr);
        } else {
            ASSERT_NE(response.picture, nullptr);
            EXPECT_EQ(response.picture->width(), c.width);
            // The picture's key is the address it was asked for under.
            EXPECT_EQ(response.picture->key(), server.url(path));
        }
    }
}

TEST_F(HttpClientTest, AnswerForADestroyedOwnerIsDroppedUnseen) {
    // The third argument names a gate: the answer is held back until open("late").
    server.serve("/late", LoopbackHttpServer::answer(200, "late"), "late");
    auto answer = send(server.url("/late"));
    ASSERT_TRUE(server.waitForRequests(1));
    // The request was seen by the server first, so the owner goes away while the transfer is in
    // flight. This drops the last strong reference, as the request holds none that would keep the
    // owner alive.
    owner.reset();
    server.open("late");
    // No callback will come to wait for, so the end of the transfer is read from the pending
    // count. A dropped answer has to lower it as well.
    ASSERT_TRUE(pumpUntil([&] { return client().pendingRequests() == 0; }));
    EXPECT_EQ(answer->calls, 0);
}

TEST_F(HttpClientTest, OwnerLivesThroughItsOwnCallback) {
    server.serve("/close", LoopbackHttpServer::answer(500, ""));
    // Watches the owner without keeping it alive.
    std::weak_ptr<int> watch = owner;
    bool aliveInside = false;
    HttpRequest request;
    request.url = server.url("/close");
    request.owner = owner;
    request.callback = [&](HttpClient&, const HttpResponse&) {
        // Gives up the test's own reference in the middle of the call. If the owner is still alive
        // on the next line, the client itself holds it for the length of the callback; otherwise a
        // callback using its owner would touch freed memory.
        owner.reset();  // like a popup that removes itself on failure
        aliveInside = !watch.expired();
    };
    client().send(std::move(request));
    ASSERT_TRUE(pumpUntil([&] { return client().pendingRequests() == 0; }));
    EXPECT_TRUE(aliveInside);
    // The client's hold must end with the callback, or the owner would leak.
    EXPECT_TRUE(watch.expired());
}

TEST_F(HttpClientTest, RequestsInFlightTogetherAnswerInTheOrderTheyFinish) {
    for (const char* name : {"a", "b", "c"}) {
        // Each answer has a gate of its own, named like its path, so the test decides which
        // finishes first.
        server.serve(std::string("/") + name, LoopbackHttpServer::answer(200, name), name);
    }
    std::vector<std::string> order;
    for (const char* name : {"a", "b", "c"}) {
        HttpRequest request;
        request.url = server.url(std::string("/") + name);
        request.owner = owner;
        request.callback = [&order](HttpClient&, const HttpResponse& response) { order.push_back(text(response.body)); };
        client().send(std::move(request));
    }
    // All three reach the server before any is answered, so they are in flight together.
    ASSERT_TRUE(server.waitForRequests(3));
    for (const char* name : {"c", "a", "b"}) {
        // Waits for each answer before the next gate opens; with two gates open at once the order
        // would be left to chance.
        const std::size_t before = order.size();
        server.open(name);
        ASSERT_TRUE(pumpUntil([&] { return order.size() > before; })) << name;
    }
    EXPECT_THAT(order, testing::ElementsAre("c", "a", "b"));
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsTransfersAndDropsPostedAnswers) {
    server.serve("/done", LoopbackHttpServer::answer(200, "done"));
    server.hang("/never");
    // Each callback captures a copy, so the count returns to 1 only when the client has let go of
    // both callbacks.
    auto callbackHold = std::make_shared<int>(0);
    int calls = 0;
    for (const char* path : {"/done", "/never"}) {
        HttpRequest request;
        request.url = server.url(path);
        request.owner = owner;
        request.callback = [&calls, callbackHold](HttpClient&, const HttpResponse&) { ++calls; };
        client().send(std::move(request));
    }
    ASSERT_TRUE(server.waitForRequests(2));
    // Let the finished answer reach the queue without running it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits without pumpUntil, because that would run the queue and deliver the answer that has to
    // stay posted.
    while (queue.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(queue.empty());

    // At this point one answer sits on the queue and one transfer hangs, so both paths of the
    // teardown are taken.
    destroyClient();
    EXPECT_EQ(callbackHold.use_count(), 1) << "callbacks are released with the client";
    // The posted task outlives the client and is run here; it must find the client gone and do
    // nothing.
    queue.runPending();
    EXPECT_EQ(calls, 0);
}

TEST(HttpClientTlsTest, VerifiesTheCertificateChainAndTheHostName) {
    TestCertificateAuthority authority(tempFile("ca.pem"));
    ASSERT_TRUE(authority.ok());
    struct Case {
        const char* name;
        const char* certifiedFor;
        bool trustAuthority;
        bool succeeded;
    };
    // The second case leaves `caFile` unset, so the chain cannot be verified. The third has a
    // valid chain, but for another name than the address connected to, so it fails on the name
    // check alone.
    const Case cases[] = {
        {"trusted authority, right address", "IP:127.0.0.1", true, true},
        {"unknown authority", "IP:127.0.0.1", false, false},
        {"trusted authority, other host name", "DNS:other.example", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSL_CTX* tls = authority.serverContext(c.certifiedFor);
        ASSERT_NE(tls, nullptr);
        LoopbackHttpServer server(tls);
        ASSERT_TRUE(server.listening());
        server.serve("/secure", LoopbackHttpServer::answer(200, "secret"));
        TaskQueue queue;
        HttpClientOptions options;
        if (c.trustAuthority) options.caFile = authority.caFile();
        // Declared after the server and the queue, so it is destroyed before them. Each case needs
        // its own client because the trusted authority is part of the options.
        HttpClient client(queue, options);
        auto owner = std::make_shared<int>(0);

        auto answer = sendTo(client, server.url("/secure"), owner);
        ASSERT_TRUE(pumpUntil(queue, [&] { return answer->calls > 0; }));
        EXPECT_EQ(answer->response.succeeded, c.succeeded);
        if (c.succeeded) {
            EXPECT_EQ(text(answer->response.body), "secret");
        } else {
            // The connection fails during the TLS handshake, before any HTTP is exchanged, hence
            // no status and no body.
            EXPECT_EQ(answer->response.statusCode, 0);
            EXPECT_TRUE(answer->response.body.empty());
            EXPECT_THAT(answer->response.errorText, HasSubstr("certificate"));
            EXPECT_EQ(server.requestCount(), 0u) << "nothing is sent over an unverified connection";
        }
    }
}

}  // namespace
}  // namespace engine
