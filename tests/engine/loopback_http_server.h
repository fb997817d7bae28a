#pragma once
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

namespace testing_support {

// A throwaway certificate authority made in memory, and server certificates it signs, so TLS
// verification can be tried on loopback. Its certificate is written to `caFile` as PEM.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(std::string caFile);
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    bool ok() const { return ok_; }
    const std::string& caFile() const { return caFile_; }
    // A server context whose certificate is signed by this authority for `subjectAltName`
    // ("IP:127.0.0.1", "DNS:other.example"); null on failure. Owned by the authority.
    SSL_CTX* serverContext(const std::string& subjectAltName);

private:
    X509* sign(EVP_PKEY* subjectKey, const std::string& commonName, const std::string& subjectAltName,
               bool authority);

    std::string caFile_;
    bool ok_ = false;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
    std::vector<SSL_CTX*> contexts_;
    long nextSerial_ = 2;
};

// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for client tests. Each path is
// answered with fixed raw bytes (so broken answers can be sent), one connection per request.
// An answer can wait for a named gate the test opens, or never come at all.
class LoopbackHttpServer {
public:
    // With `tls` (borrowed; must outlive the server) it speaks HTTPS.
    explicit LoopbackHttpServer(SSL_CTX* tls = nullptr);
    ~LoopbackHttpServer();  // closes every connection and joins every thread
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // Well-formed answers ("Connection: close", with a Content-Length unless chunked).
    static std::string answer(int status, const std::string& body, const std::string& extraHeaders = "");
    static std::string chunkedAnswer(const std::string& body);

    // Routes; set them before a request can arrive.
    void serve(const std::string& path, std::string rawAnswer, std::string gate = "");
    void hang(const std::string& path);  // holds the connection until the client gives up

    void open(const std::string& gate);
    // Waits (bounded by real time) until `count` requests have arrived; false on timeout.
    bool waitForRequests(std::size_t count, int timeoutMs = 10'000);
    std::size_t requestCount() const;
    // The paths asked for so far, in arrival order.
    std::vector<std::string> requestedPaths() const;

private:
    struct Route {
        std::string rawAnswer;
        std::string gate;
        bool hang = false;
    };

    void acceptLoop();
    void handle(int fd);
    bool waitReadable(int fd);  // false when stopping

    SSL_CTX* tls_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::set<std::string> openGates_;
    std::vector<std::string> received_;
    std::vector<std::thread> connections_;
};

// A TCP port on 127.0.0.1 that refuses connections: bound (so nobody else takes it) but not
// listening. Closed by the destructor.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
