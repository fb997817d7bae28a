#pragma once
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/http_client.h"
#include "engine/sprite.h"

// The new-game icon of the title screen: the picture and store link of one other game of the
// publisher, from the web service's "singlegame.json". The picture stays in memory for the rest
// of the run (webNewGameTexture holds its own reference), so later title screens show it at
// once without asking again. The title screen owns this object and builds the frame and icon
// sprites; answers reach it only while `owner` (the title screen) lives.
class NewGameIconDownload {
public:
    NewGameIconDownload(std::weak_ptr<const void> owner, engine::Sprite* newGameFrame, engine::Sprite* newGameIcon);

    // The frame is built and hidden: show the kept picture, or (online) ask for the document.
    void start();
    // The title screen's third tap test, with the touch point in the title screen's space:
    // true (and the game's store page opened) when a picture is loaded, the frame is visible
    // and holds the point, and the title has left its start position.
    bool onTap(engine::Vec2 point, bool titleHasMoved);

    void onNewGameInfoResponse(const engine::HttpResponse& response);
    void writeFileFromRequest(const engine::HttpResponse& response, const std::string& fileName);
    void loadDataWithRapidJson(const engine::HttpResponse& response);
    void getProfilePictureFromServer(const std::string& address);
    void onNewGameIconResponse(const engine::HttpResponse& response);

    const std::string& getDocumentPath() const { return documentPath; }

private:
    void showPicture(const engine::TexturePtr& texture);

    std::weak_ptr<const void> owner_;
    engine::Sprite* newGameFrame;
    engine::Sprite* newGameIcon;
    std::string documentPath;
};
