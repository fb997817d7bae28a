/*
 * Requests for documents and pictures go through one internal send(), which gives the HTTP client
 * an address rule bound to the service in use at that moment. A document body must pass the
 * caller's parser before it replaces the stored file, and a picture comes back already decoded in
 * the response. Pictures kept between visits are recorded in one process-wide queue that holds
 * pointers to the owners' slots, and each keepPicture() call trims it from the oldest end. Store
 * links get their own check before they reach the host.
 */
#include "popups/web_documents.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <utility>
#include <vector>

#include "app/admob_helper.h"
#include "app/runtime_settings.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/jni/utf8.h"
#include "engine/log.h"

#ifndef WEB_SERVICE_HOST
#error "WEB_SERVICE_HOST (scheme and host of the web service) is not set by the build"
#endif

namespace web_documents {
namespace {

std::string lowered(std::string text) {
    // std::tolower is undefined for negative values, and a plain char holding a byte of 0x80 or
    // more may be negative, so the lambda takes an unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// rfind with position 0 can match only at the start, so a long text is not searched to its end.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The scheme and host of an absolute address, lower case; false when it does not parse.
bool schemeAndHost(const std::string& address, std::string& scheme, std::string& host) {
    CURLU* url = curl_url();
    if (!url) return false;
    char* schemePart = nullptr;
    char* hostPart = nullptr;
    // Flag 0 makes curl refuse an address without a scheme instead of guessing one. The chain
    // stops at the first failure and leaves the remaining parts null, which curl_free accepts, so
    // one clean-up serves both outcomes.
    const bool ok = curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
                    curl_url_get(url, CURLUPART_SCHEME, &schemePart, 0) == CURLUE_OK &&
                    curl_url_get(url, CURLUPART_HOST, &hostPart, 0) == CURLUE_OK;
    if (ok) {
        scheme = lowered(schemePart);
        host = lowered(hostPart);
    }
    curl_free(schemePart);
    curl_free(hostPart);
    curl_url_cleanup(url);
    return ok;
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as a dotted address.
    if (!startsWith(host, "127.")) return false;
    // The prefix alone is not enough: "127.0.0.1.example.com" begins with "127." but is an
    // ordinary host name, and its letters fail here.
    return std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// What the address rules need of the service in use, taken on the frame thread, so that the
// rules can run on the HTTP client's worker for every redirect.
struct Service {
    std::string scheme;
    std::string host;
    bool localHttp = false;  // plain http on loopback: a local test or demo service
};

Service currentService() {
    Service service;
    // If the service's own address does not parse, host stays empty and localHttp false. Then
    // documentAllowedFrom refuses every address and pictureAllowedFrom accepts https alone.
    if (schemeAndHost(serviceHost(), service.scheme, service.host)) {
        service.localHttp = service.scheme == "http" && isLoopbackHost(service.host);
    }
    return service;
}

bool documentAllowedFrom(const Service& service, const std::string& address) {
    std::string scheme, host;
    // With an https service both scheme tests mean https. With an http service, http and https
    // both pass, so a redirect up to https is still followed.
    return schemeAndHost(address, scheme, host) && !service.host.empty() && host == service.host &&
           (scheme == "https" || scheme == service.scheme);
}

bool pictureAllowedFrom(const Service& service, const std::string& address) {
    std::string scheme, host;
    if (!schemeAndHost(address, scheme, host)) return false;
    if (scheme == "https") return true;
    return scheme == "http" && isLoopbackHost(host) && service.localHttp;
}

void send(const std::string& address, std::weak_ptr<const void> owner, engine::HttpCallback callback,
          const std::string& tag, std::size_t bodyCap, bool (*rule)(const Service&, const std::string&),
          bool picture) {
    engine::HttpRequest request;
    request.url = address;
    request.owner = std::move(owner);
    request.callback = std::move(callback);
    request.tag = tag;
    request.bodyCap = bodyCap;
    // The init capture runs currentService() now and stores the copy in the lambda, so a later
    // redirect is judged by the service this request started with, even if the override changes
    // meanwhile.
    request.addressAllowed = [service = currentService(), rule](const std::string& url) { return rule(service, url); };
    request.decodePicture = picture;
    engine::httpClient().send(std::move(request));
}

// A picture put into a process-wide slot by keepPicture(), oldest first.
struct KeptPicture {
    // The queue dereferences this pointer on later calls, so the slot must outlive its entry; a
    // slot inside a short-lived object would dangle.
    engine::TexturePtr* slot;
    // Weak, so that the record itself never keeps a picture's memory in use.
    std::weak_ptr<engine::Texture> picture;
    std::size_t bytes;
    std::function<void()> onDropped;

    bool stillKept() const {
        const engine::TexturePtr held = picture.lock();
        // The pointers are compared because the owner may have emptied or refilled the slot
        // itself; the old entry then no longer counts, even if the picture lives on elsewhere.
        return held && slot->get() == held.get();
    }
};

std::deque<KeptPicture>& keptPictures() {
    static std::deque<KeptPicture> kept;
    return kept;
}

bool hasControlCharacters(const std::string& text) {
    // The unsigned type lets the bytes of multi-byte UTF-8 characters (0x80 and up) pass, while
    // tab, newline and NUL are caught.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace

std::string serviceHost() {
    const std::string& overridden = runtime_settings::webServiceHost();
    return overridden.empty() ? std::string(WEB_SERVICE_HOST) : overridden;
}

std::string serviceAddress(const std::string& path) { return serviceHost() + path; }

void sendRequest(const std::string& address, std::weak_ptr<const void> owner, engine::HttpCallback callback,
                 const std::string& tag) {
    send(address, std::move(owner), std::move(callback), tag, engine::kDocumentBodyCap, documentAllowedFrom, false);
}

bool documentAddressAllowed(const std::string& address) { return documentAllowedFrom(currentService(), address); }

void logListFailure(const engine::HttpResponse& response) {
    engine::log("onHttpRequestCompleted - Response code: %lu", static_cast<unsigned long>(response.statusCode));
    engine::log("onHttpRequestCompleted - Response failed");
    engine::log("onHttpRequestCompleted - Error buffer: %s", response.errorText.c_str());
}

bool writeDocument(const engine::HttpResponse& response, const std::string& fileName, std::string& documentPath,
                   const std::function<bool(const std::string& text)>& parses) {
    documentPath = engine::files().writablePath() + fileName;
    // The parser runs only on a successful answer. The path is set before this test, so the caller
    // can still read the older file after a refusal.
    if (!response.succeeded || !parses(std::string(response.body.begin(), response.body.end()))) {
        engine::log("Document refused, %s kept as it was", fileName.c_str());
        return false;
    }
    return engine::files().writeAtomic(documentPath, response.body);
}

std::string readDocument(const std::string& fileName, std::string& documentPath) {
    documentPath = engine::files().writablePath() + fileName;
    const std::vector<std::uint8_t> bytes = engine::files().read(documentPath);
    return std::string(bytes.begin(), bytes.end());
}

bool pictureAddressAllowed(const std::string& address) { return pictureAllowedFrom(currentService(), address); }

void requestPicture(const std::string& address, std::weak_ptr<const void> owner, engine::HttpCallback callback) {
    engine::log("%s", address.c_str());
    // This judges the first address before anything is sent; the same rule goes into send() for
    // the addresses that follow.
    if (!pictureAddressAllowed(address)) {
        engine::log("Picture address refused: %s", withoutQuery(address).c_str());
        return;
    }
    send(address, std::move(owner), std::move(callback), std::string(), engine::kPictureBodyCap, pictureAllowedFrom,
         true);
}

engine::TexturePtr receivedPicture(const engine::HttpResponse& response, const std::string& address) {
    if (!response.picture) engine::log("Picture does not decode: %s", withoutQuery(address).c_str());
    return response.picture;
}

void keepPicture(engine::TexturePtr& slot, const engine::TexturePtr& picture, std::function<void()> onDropped) {
    std::deque<KeptPicture>& kept = keptPictures();
    slot = picture;
    // Removes this slot's earlier entry, so keeping a picture again makes the slot the newest,
    // along with entries whose slots changed elsewhere. No onDropped runs for these, since their
    // slots were not emptied for the budget.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const KeptPicture& each) { return each.slot == &slot || !each.stillKept(); }),
               kept.end());
    // A null picture thus just empties the slot and forgets its entry.
    if (!picture) return;
    // Four bytes a pixel, widened before multiplying so that the product does not overflow int. A
    // 1024 x 1024 picture counts 4 MiB: eight fill the budget exactly, and a ninth pushes out the
    // oldest.
    const std::size_t bytes = std::size_t(picture->width()) * std::size_t(picture->height()) * 4;
    kept.push_back(KeptPicture{&slot, picture, bytes, std::move(onDropped)});
    std::size_t total = keptPictureBytes();
    // The newest picture stays even when it alone exceeds the budget; otherwise the caller's slot
    // would be empty on return.
    while (total > kKeptPictureBudget && kept.size() > 1) {
        // The entry leaves the queue before its callback runs. The callback should not change kept
        // slots itself, because total is not counted again between rounds.
        KeptPicture oldest = std::move(kept.front());
        kept.pop_front();
        total -= oldest.bytes;
        oldest.slot->reset();
        if (oldest.onDropped) oldest.onDropped();
    }
}

std::size_t keptPictureBytes() {
    std::size_t total = 0;
    for (const KeptPicture& each : keptPictures()) total += each.stillKept() ? each.bytes : 0;
    return total;
}

engine::TexturePtr loadPictureFile(const std::string& fileName) {
    return engine::loadTextureUncached(engine::files().writablePath() + fileName);
}

void showInPlaceOf(engine::Sprite* placeholder, const engine::TexturePtr& texture) {
    if (!placeholder || !texture) return;
    // Read before setTexture, after which the sprite's size may be the picture's own.
    const engine::Size place = placeholder->getContentSize();
    placeholder->setTexture(texture);
    // A placeholder without a size of its own (its picture is missing) takes the picture's.
    if (place.width > 0 && place.height > 0) placeholder->setContentSize(place);
}

bool linkMayBeOpened(const std::string& link) {
    const std::string lower = lowered(link);
    const bool schemeAllowed =
        startsWith(lower, "https://") || startsWith(lower, "http://") || startsWith(lower, "market:");
    return schemeAllowed && engine::isValidUtf8(link) && !hasControlCharacters(link);
}

bool openStoreLink(const std::string& link) {
    if (!linkMayBeOpened(link)) {
        const std::string shown = withoutQuery(link);
        // The shortened text is tested by itself: the bad bytes may have been in the query that
        // was cut off, and then the rest can still be logged.
        engine::log("Link refused: %s", engine::isValidUtf8(shown) ? shown.c_str() : "<not UTF-8>");
        return false;
    }
    AdmobHelper::showMoreApps(link);
    return true;
}

std::string withoutQuery(const std::string& address) {
    const std::size_t cut = address.find_first_of("?#");
    return cut == std::string::npos ? address : address.substr(0, cut);
}

}  // namespace web_documents
