/*
 * Fetches one promoted game's icon and shows it in the frame on the title screen. The work is a
 * chain of answers: start asks for the document, the answer is written to a file and read back,
 * the entry's address is requested, and the received picture is shown and kept. Any failure ends
 * the chain quietly with the frame still hidden. The results live in gameState, so a later object
 * can start from the kept picture, and onTap uses the link stored on the way.
 */
#include "screens/new_game_icon.h"

#include <utility>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "popups/web_document_readers.h"
#include "popups/web_documents.h"

namespace {
constexpr const char* kDocumentPath = "/webservice/api/singlegame/24";
constexpr const char* kDocumentFile = "singlegame.json";
}  // namespace

NewGameIconDownload::NewGameIconDownload(std::weak_ptr<const void> owner, engine::Sprite* frame, engine::Sprite* icon)
    : owner_(std::move(owner)), newGameFrame(frame), newGameIcon(icon) {}

void NewGameIconDownload::start() {
    // Both are tested because the flag can stay true after the kept picture has been let go; in
    // that case the whole chain runs again.
    if (gameState.isNewGameTextureLoaded && gameState.webNewGameTexture) {
        showPicture(gameState.webNewGameTexture);
        return;
    }
    if (!AdmobHelper::isInternetConnected()) return;  // the frame stays hidden for this visit
    web_documents::sendRequest(
        web_documents::serviceAddress(kDocumentPath), owner_,
        [this](engine::HttpClient&, const engine::HttpResponse& response) { onNewGameInfoResponse(response); });
}

void NewGameIconDownload::showPicture(const engine::TexturePtr& texture) {
    // Showing the frame also arms onTap, which ignores a hidden frame.
    if (newGameFrame) newGameFrame->setVisible(true);
    web_documents::showInPlaceOf(newGameIcon, texture);
}

void NewGameIconDownload::onNewGameInfoResponse(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        web_documents::logListFailure(response);
        return;
    }
    engine::log("\n");
    writeFileFromRequest(response, kDocumentFile);
}

void NewGameIconDownload::writeFileFromRequest(const engine::HttpResponse& response, const std::string& fileName) {
    // Nothing to read back when the document was refused or could not be written; the frame
    // stays hidden.
    const auto parses = [](const std::string& text) { return web_documents::readSingleGameDocument(text).has_value(); };
    // The parse test is handed to the write, so reading back starts only after a document that can
    // be read has been stored.
    if (web_documents::writeDocument(response, fileName, documentPath, parses)) loadDataWithRapidJson(response);
}

void NewGameIconDownload::loadDataWithRapidJson(const engine::HttpResponse&) {
    // Works from the stored file, not from the response, whose parameter is unused.
    const std::string text = web_documents::readDocument(kDocumentFile, documentPath);
    const auto entries = web_documents::readSingleGameDocument(text);
    if (!entries) return;
    // The last element wins.
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // Each round overwrites slot 0, so with two elements the icon and the link both come from
        // the second, and only one picture is requested.
        const web_documents::SingleGameEntry& entry = (*entries)[i];
        gameState.webStrIconURL1[0] = entry.iconAddress;
        gameState.webStrMoregameURL1[0] = entry.storeLink;
        gameState.webIconLink_Stable = entry.storeLink;
        engine::log("URL Value icon is%d: %s", static_cast<int>(i), entry.iconAddress.c_str());
    }
    getProfilePictureFromServer(gameState.webStrIconURL1[0]);
}

void NewGameIconDownload::getProfilePictureFromServer(const std::string& address) {
    web_documents::requestPicture(
        address, owner_,
        [this](engine::HttpClient&, const engine::HttpResponse& response) { onNewGameIconResponse(response); });
}

void NewGameIconDownload::onNewGameIconResponse(const engine::HttpResponse& response) {
    if (!response.succeeded) return;  // the frame stays hidden
    engine::TexturePtr picture = web_documents::receivedPicture(response, gameState.webStrIconURL1[0]);
    if (!picture) return;  // as an unsuccessful answer
    showPicture(picture);
    // Its own reference: it outlives this title screen (a later one fetches it again should
    // the budget let go of it).
    web_documents::keepPicture(gameState.webNewGameTexture, picture, nullptr);
    // Set only after the picture has been handed over for keeping, since start and onTap take the
    // flag as the sign of a loaded icon.
    gameState.isNewGameTextureLoaded = true;
}

// A false result has no side effects, so the caller can treat the touch as not handled here. The
// sound and the store link come only after all conditions hold.
bool NewGameIconDownload::onTap(engine::Vec2 point, bool titleHasMoved) {
    if (!gameState.isNewGameTextureLoaded || !newGameFrame || !newGameFrame->isVisible() || !titleHasMoved) return false;
    if (!newGameFrame->getBoundingBox().containsPoint(point)) return false;
    engine::audio().playEffect("playSound.mp3");
    web_documents::openStoreLink(gameState.webIconLink_Stable);
    return true;
}
