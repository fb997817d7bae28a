/*
 * Runs small HTTP or HTTPS servers on loopback for client tests and makes the certificates that
 * the HTTPS ones need. One thread accepts connections and gives each its own thread, which reads a
 * request head, looks up the path, may wait for a gate, sends the stored bytes and drains the
 * socket until the client closes. Routes, gates, the request log and the stop flag share one mutex
 * and one condition variable, while a pipe wakes the threads that sit in poll.
 */
#include "engine/loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>

namespace testing_support {
namespace {

// Checked before each read, so a head may pass it by part of one buffer. A head that reaches it
// without a blank line gets no answer.
constexpr std::size_t kMaxRequestHead = 16 * 1024;
constexpr std::size_t kMaxConnections = 64;  // a test that needs more is broken

// Port 0 lets the system pick a free port, and getsockname reads back which one. The returned
// socket is bound but not yet listening, which is just what RefusingPort needs; on failure the
// result is -1 and `port` is unchanged.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// One accepted connection, plain or TLS.
struct Connection {
    // Neither member is released by this struct; handle() frees both.
    int fd = -1;
    SSL* ssl = nullptr;

    // A result of zero or less ends the callers' loops. With TLS, a close and an error both come
    // back as -1.
    ssize_t receive(char* buffer, std::size_t size) {
        if (!ssl) return ::recv(fd, buffer, size, 0);
        int n = SSL_read(ssl, buffer, static_cast<int>(size));
        return n > 0 ? n : -1;
    }
    // OpenSSL may already hold decrypted bytes that poll cannot see on the socket, so waiting
    // there first could block with data at hand.
    bool hasBuffered() const { return ssl && SSL_pending(ssl) > 0; }

    // One call may take only part of the bytes, so the loop goes on from what was sent.
    void sendAll(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const std::size_t chunk = bytes.size() - sent;
            ssize_t n = ssl ? SSL_write(ssl, bytes.data() + sent, static_cast<int>(chunk))
                            : ::send(fd, bytes.data() + sent, chunk, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client went away
            sent += static_cast<std::size_t>(n);
        }
    }

    // Closes only the sending side, after the TLS close notice if there is one, so that handle()
    // can still read what the client sends.
    void finishSending() {
        if (ssl) SSL_shutdown(ssl);
        ::shutdown(fd, SHUT_WR);
    }
};

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

// A failure at any step leaves listenFd_ at -1 and starts no thread, which listening() reports.
// The socket listens before the thread starts, so a client may connect as soon as the constructor
// returns.
LoopbackHttpServer::LoopbackHttpServer(SSL_CTX* tls) : tls_(tls) {
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    listenFd_ = bindLoopback(port_);
    if (listenFd_ >= 0 && ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    if (listenFd_ >= 0) acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Setting the flag under the mutex keeps a thread from testing it at a gate, missing the
        // change and then sleeping through the notification. The lock ends before the joins
        // because the connection threads need it to finish.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (stopPipe_[1] >= 0) {
        const char byte = 0;
        (void)!::write(stopPipe_[1], &byte, 1);  // never read: it wakes every poll for good
    }
    // Joined first, as this thread is the one that adds to connections_, and the next loop walks
    // that list without the lock.
    if (acceptThread_.joinable()) acceptThread_.join();
    for (std::thread& connection : connections_) connection.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int fd : stopPipe_) {
        if (fd >= 0) ::close(fd);
    }
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

// Each extra header must end with its own \r\n, as in "X-Test: 1\r\n", because the blank line that
// ends the head follows directly.
std::string LoopbackHttpServer::answer(int status, const std::string& body, const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// Sends the whole body as one chunk with its size in hexadecimal: 26 bytes give "1a". The
// zero-sized chunk ends the answer.
std::string LoopbackHttpServer::chunkedAnswer(const std::string& body) {
    char size[32];
    std::snprintf(size, sizeof(size), "%zx", body.size());
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + std::string(size) +
           "\r\n" + body + "\r\n0\r\n\r\n";
}

// Replaces any earlier route for the path. An empty gate means the answer goes out at once.
void LoopbackHttpServer::serve(const std::string& path, std::string rawAnswer, std::string gate) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = Route{std::move(rawAnswer), std::move(gate), false};
}

void LoopbackHttpServer::hang(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = Route{"", "", true};
}

// A gate stays open once opened, so it may be opened before the request arrives, and later
// requests pass it too.
void LoopbackHttpServer::open(const std::string& gate) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        openGates_.insert(gate);
    }
    changed_.notify_all();
}

// Opening a gate notifies the same condition variable, so the count is tested again at each
// wake-up.
bool LoopbackHttpServer::waitForRequests(std::size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
}

std::size_t LoopbackHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

std::vector<std::string> LoopbackHttpServer::requestedPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

bool LoopbackHttpServer::waitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    for (;;) {
        int ready = ::poll(fds, 2, -1);
        if (ready < 0) return false;
        // The stop pipe is looked at first, so stopping wins over data that is waiting.
        if (fds[1].revents != 0) return false;
        // A hang-up counts as readable too; the read that follows then reports the end.
        if (fds[0].revents != 0) return true;
    }
}

void LoopbackHttpServer::acceptLoop() {
    while (waitReadable(listenFd_)) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Finished connections still count towards the limit, since their threads stay in the list
        // until the destructor joins them.
        if (stopping_ || connections_.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        connections_.emplace_back([this, fd] { handle(fd); });
    }
}

// Runs on a thread of its own and owns the socket: each way out frees the TLS state and closes fd.
void LoopbackHttpServer::handle(int fd) {
    Connection connection{fd, nullptr};
    if (tls_) {
        // OpenSSL writes without MSG_NOSIGNAL: a client that hangs up must not kill the test.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // The mask applies to this thread alone, so signal handling in the rest of the test is
        // unchanged.
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // A TLS handshake blocks; the socket timeouts keep a stalled client from holding us.
        timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        connection.ssl = SSL_new(tls_);
        if (!connection.ssl || SSL_set_fd(connection.ssl, fd) != 1 || SSL_accept(connection.ssl) != 1) {
            SSL_free(connection.ssl);  // the client refused us, as a verifying client should
            ERR_clear_error();
            ::close(fd);
            return;
        }
    }
    // Polling before the read lets the stop pipe interrupt a connection whose client sends
    // nothing.
    auto readMore = [&](char* buffer, std::size_t size) -> ssize_t {
        if (!connection.hasBuffered() && !waitReadable(fd)) return -1;
        return connection.receive(buffer, size);
    };

    std::string head;
    char buffer[4096];
    // The search covers the whole head each time, so a blank line split between two reads is still
    // found.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
        ssize_t n = readMore(buffer, sizeof(buffer));
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    if (head.find("\r\n\r\n") == std::string::npos) {  // no request came
        // For a plain connection this is null, which SSL_free ignores.
        SSL_free(connection.ssl);
        ::close(fd);
        return;
    }
    // "GET /path HTTP/1.1"
    std::string path;
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a". With fewer than two spaces the path stays empty.
    std::size_t start = head.find(' ');
    std::size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    if (end != std::string::npos) path = head.substr(start + 1, end - start - 1);

    Route route{answer(404, "no route"), "", false};
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Logged before the gate, so waitForRequests() can see a request that is still being held.
        received_.push_back(path);
        auto found = routes_.find(path);
        // The route is copied, so the answer can be sent without holding the lock.
        if (found != routes_.end()) route = found->second;
        changed_.notify_all();
        if (!route.gate.empty()) {
            // Waiting releases the mutex, so other requests are served meanwhile.
            changed_.wait(lock, [&] { return stopping_ || openGates_.count(route.gate) != 0; });
        }
        if (stopping_) route.rawAnswer.clear();
    }
    if (!route.hang && !route.rawAnswer.empty()) {
        connection.sendAll(route.rawAnswer);
        connection.finishSending();
    }
    // Until the client closes or the server stops: closing with unread input would reset the
    // connection and could cut the answer.
    while (readMore(buffer, sizeof(buffer)) > 0) {
    }
    SSL_free(connection.ssl);
    ::close(fd);
}

RefusingPort::RefusingPort() { fd_ = bindLoopback(port_); }

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

TestCertificateAuthority::TestCertificateAuthority(std::string caFile) : caFile_(std::move(caFile)) {
    key_ = EVP_EC_gen("P-256");
    certificate_ = key_ ? sign(key_, "test authority", "", true) : nullptr;
    if (!certificate_) return;
    FILE* file = std::fopen(caFile_.c_str(), "w");
    if (!file) return;
    ok_ = PEM_write_X509(file, certificate_) == 1;
    // The file is closed even if the write failed, and the result of closing counts because
    // buffered bytes may reach the disk only then.
    ok_ = std::fclose(file) == 0 && ok_;
}

// Frees the contexts too, so servers using them must be gone by now. The OpenSSL free calls accept
// null, which covers an authority that was only partly built.
TestCertificateAuthority::~TestCertificateAuthority() {
    for (SSL_CTX* context : contexts_) SSL_CTX_free(context);
    X509_free(certificate_);
    EVP_PKEY_free(key_);
    std::remove(caFile_.c_str());
}

// Signs with the authority's own key in both cases. For the authority itself, subject and issuer
// are the same certificate, since certificate_ is not set yet. After a failure `ok` skips the
// remaining additions and the result is null; otherwise the caller owns the certificate.
X509* TestCertificateAuthority::sign(EVP_PKEY* subjectKey, const std::string& commonName,
                                     const std::string& subjectAltName, bool authority) {
    X509* certificate = X509_new();
    if (!certificate) return nullptr;
    // Version numbers count from zero, so 2 means X.509 v3, which extensions need. Validity runs
    // from an hour ago to a day ahead, and each certificate takes a new serial number.
    bool ok = X509_set_version(certificate, 2) == 1 &&
              ASN1_INTEGER_set(X509_get_serialNumber(certificate), nextSerial_++) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(certificate), -3600) != nullptr &&
              X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600) != nullptr &&
              X509_set_pubkey(certificate, subjectKey) == 1;
    X509_NAME* name = X509_get_subject_name(certificate);
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1;
    // The issuer must equal the authority's subject name, or a client could not link the two
    // certificates.
    ok = ok && X509_set_issuer_name(certificate, authority ? name : X509_get_subject_name(certificate_)) == 1;

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, authority ? certificate : certificate_, certificate, nullptr, nullptr, 0);
    auto extend = [&](int nid, const std::string& value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        // X509_add_ext stores a copy, so the local extension is freed either way.
        ok = ok && extension && X509_add_ext(certificate, extension, -1) == 1;
        X509_EXTENSION_free(extension);
    };
    if (authority) {
        extend(NID_basic_constraints, "critical,CA:TRUE");
        extend(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        extend(NID_basic_constraints, "critical,CA:FALSE");
        extend(NID_subject_alt_name, subjectAltName);
    }
    // Comes last because the signature covers everything set above.
    ok = ok && X509_sign(certificate, key_, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(certificate);
        return nullptr;
    }
    return certificate;
}

SSL_CTX* TestCertificateAuthority::serverContext(const std::string& subjectAltName) {
    if (!ok_) return nullptr;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = key ? sign(key, "loopback server", subjectAltName, false) : nullptr;
    SSL_CTX* context = certificate ? SSL_CTX_new(TLS_server_method()) : nullptr;
    const bool ok = context && SSL_CTX_use_certificate(context, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key) == 1;
    X509_free(certificate);  // the context holds its own references
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(context);
        return nullptr;
    }
    // Recorded so that the destructor frees it; the caller must not.
    contexts_.push_back(context);
    return context;
}

}  // namespace testing_support
