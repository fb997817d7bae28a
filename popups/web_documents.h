#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/http_client.h"
#include "engine/sprite.h"
#include "engine/texture.h"

// The machinery the web poster, the more-games popup and the new-game icon share: requests to
// the web service, the response checks and logs, the document files of the writable folder,
// the picture downloads and decoding, and the rules for the addresses the documents give.
// Frame thread only. The owners keep their own operations under their own names and call in
// here for the common steps.
namespace web_documents {

// Scheme and host of the web service: the runner's or the tests' override when one is set,
// else the build's setting (cmake/web.cmake).
std::string serviceHost();
// The service host followed by `path` ("/webservice/api/banner/24").
std::string serviceAddress(const std::string& path);

// Sends a GET request for a document of the service; its answer reaches `callback` only while
// `owner` lives. Redirects must stay within documentAddressAllowed().
void sendRequest(const std::string& address, std::weak_ptr<const void> owner, engine::HttpCallback callback,
                 const std::string& tag = std::string());
// Documents come only from the service's own host, and never fall back from https to http.
bool documentAddressAllowed(const std::string& address);

// The three lines of an unsuccessful list answer: status code, "failed", error text.
void logListFailure(const engine::HttpResponse& response);

// Writes the body into the writable folder under `fileName` and sets `documentPath` to the
// file's full path, but only when the answer came whole and `parses` takes its text: a stored
// document is never replaced by an empty or broken one. False when the body was refused (and
// logged) or the file could not be written.
bool writeDocument(const engine::HttpResponse& response, const std::string& fileName, std::string& documentPath,
                   const std::function<bool(const std::string& text)>& parses);
// The whole document file (empty when missing or unreadable); sets `documentPath`.
std::string readDocument(const std::string& fileName, std::string& documentPath);

// Picture addresses taken from documents are fetched only over https. Plain http is allowed
// only while the web service itself is plain http on a loopback address (the runner's and
// the tests' local service), and then only for pictures on loopback too. Every redirect of a
// picture is held to the same rule.
bool pictureAddressAllowed(const std::string& address);
// Logs the address with "%s" and, when the address is allowed, sends a picture request (body
// capped at kPictureBodyCap, decoded off the frame thread). A refused address is logged
// without its query and sends nothing, so the owner hears nothing, as after an unsuccessful
// picture answer.
void requestPicture(const std::string& address, std::weak_ptr<const void> owner, engine::HttpCallback callback);
// The picture the answer brought; null (and logged) when its body did not decode or was larger
// than a web picture may be (engine::kWebPictureLimits, refused before taking its memory).
engine::TexturePtr receivedPicture(const engine::HttpResponse& response, const std::string& address);

// The downloaded pictures the process keeps between visits (the more-games icons, the new-game
// icon) share a budget of pixel memory. keepPicture puts `picture` into its process-wide `slot`
// and lets go of the longest-kept pictures beyond the budget: their slots are emptied and their
// `onDropped` (may be empty) runs, so their owner fetches them again when next needed.
constexpr std::size_t kKeptPictureBudget = 32u * 1024 * 1024;
void keepPicture(engine::TexturePtr& slot, const engine::TexturePtr& picture, std::function<void()> onDropped);
// The pixel bytes of the kept pictures that are still in their slots.
std::size_t keptPictureBytes();
// A texture of a picture file of the writable folder, read fresh; null when unreadable.
engine::TexturePtr loadPictureFile(const std::string& fileName);

// Gives `placeholder` the whole of `texture`, stretched over the placeholder's own content
// size, so the picture fills exactly the place (and the children keep theirs) whatever its
// pixel size. A null texture leaves the placeholder as it is.
void showInPlaceOf(engine::Sprite* placeholder, const engine::TexturePtr& texture);

// Store links from documents may be handed to the host only with the https or http scheme,
// or the store's own "market:" scheme, and only as well-formed text without control
// characters.
bool linkMayBeOpened(const std::string& link);
// Hands an allowed link to the host (AdmobHelper::showMoreApps); logs a refused one without
// its query and fragment. True when the link was handed on.
bool openStoreLink(const std::string& link);
// The address without its query and fragment, for logs.
std::string withoutQuery(const std::string& address);

}  // namespace web_documents
