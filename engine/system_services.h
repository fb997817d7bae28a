#pragma once
#include <string>
#include <vector>

namespace engine {

// Platform services outside the game: a message box, opening a URL, ending the game.
// Headless, they are recorded.
class SystemServices {
public:
    struct MessageBox {
        std::string message;
        std::string title;
    };

    void showMessageBox(const std::string& message, const std::string& title);
    bool openUrl(const std::string& url);
    void endGame();

    const std::vector<MessageBox>& messageBoxes() const { return messageBoxes_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    bool endRequested() const { return endRequested_; }

private:
    std::vector<MessageBox> messageBoxes_;
    std::vector<std::string> openedUrls_;
    bool endRequested_ = false;
};

}  // namespace engine
