// The rules shared by the web content: which addresses are fetched and which links opened,
// and how a downloaded picture takes a placeholder's place.
#include "popups/web_documents.h"

#include <gtest/gtest.h>

#include <string>

#include "app/runtime_settings.h"
#include "engine/image.h"
#include "popups/shell_test.h"

namespace {

class WebDocumentsTest : public ShellTest {
protected:
    // The service host is a setting outside the fixture, so it is put back after each test;
    // otherwise a host chosen by one test would still apply in the next.
    void TearDown() override {
        runtime_settings::setWebServiceHost("");
        ShellTest::TearDown();
    }
};

TEST_F(WebDocumentsTest, OnlyWebAndStoreLinksAreHandedToTheHostAndRefusalsAreLoggedWithoutTheirQuery) {
    // The scheme decides first, without regard to letter case: http, https and market pass. An
    // accepted scheme is not enough, though: a line break or a broken UTF-8 sequence in the rest
    // of the link also refuses it.
    const struct {
        std::string link;
        bool opened;
    } cases[] = {
        {"https://play.example/store/apps/details?id=a", true},
        {"HTTP://play.example/x", true},
        {"market://details?id=com.example.game", true},
        {"javascript:alert(1)?secret=1", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"file:///data/data/app/settings.sqlite", false},
        {"", false},
        {"https://play.example/\nx", false},
        {"https://play.example/\xC3(", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The host log grows over the whole loop, so each case is judged by what it adds and not
        // by the total.
        const std::size_t hostBefore = game().hostCalls().size();
        EXPECT_EQ(web_documents::openStoreLink(c.link), c.opened);
        const std::vector<std::string> calls = game().hostCalls();
        if (c.opened) {
            ASSERT_EQ(calls.size(), hostBefore + 1);
            // The link reaches the host exactly as given; the upper-case "HTTP" of the second case
            // is not normalised.
            EXPECT_EQ(calls.back(), "showMoreApps " + c.link);
        } else {
            EXPECT_EQ(calls.size(), hostBefore);
        }
    }
    // The log entry ends before the question mark, so the query, which may hold private values, is
    // not written.
    EXPECT_TRUE(game().logged("Link refused: javascript:alert(1)"));
    EXPECT_FALSE(game().logged("secret"));
}

// Pictures come over https, or plain http only from and with a local service; documents come
// from the service's own host without falling back to http. Redirects are held to the same.
TEST_F(WebDocumentsTest, PicturesAndDocumentsComeOnlyWhereTheirRulesAllow) {
    using Rule = bool (*)(const std::string&);
    // Both rules have the same signature, so one table can drive them, and comparing the pointer
    // later tells which one a failing row belongs to.
    const Rule picture = web_documents::pictureAddressAllowed;
    const Rule document = web_documents::documentAddressAllowed;
    const struct {
        Rule rule;
        const char* service;
        const char* address;
        bool allowed;
    } cases[] = {
        {picture, "", "https://cdn.example/icon.png", true},
        {picture, "", "http://cdn.example/icon.png", false},
        {picture, "", "http://127.0.0.1:8000/icon.png", false},  // the real service is https
        {picture, "", "ftp://cdn.example/icon.png", false},
        {picture, "", "", false},
        {picture, "", "icon.png", false},
        {picture, "http://127.0.0.1:8000", "http://127.0.0.1:9000/icon.png", true},
        {picture, "http://localhost:8000", "http://localhost:8000/icon.png", true},
        {picture, "http://127.0.0.1:8000", "http://cdn.example/icon.png", false},
        {picture, "http://127.0.0.1:8000", "http://127.0.0.1@cdn.example/icon.png", false},
        {picture, "http://cdn.example", "http://cdn.example/icon.png", false},
        {document, "https://svc.example", "https://svc.example/webservice/api/banner/24", true},
        {document, "https://svc.example", "HTTPS://SVC.example:8443/moved", true},
        {document, "https://svc.example", "http://svc.example/webservice/api/banner/24", false},
        {document, "https://svc.example", "https://other.example/webservice/api/banner/24", false},
        {document, "https://svc.example", "https://svc.example.other.example/x", false},
        {document, "https://svc.example", "ftp://svc.example/x", false},
        {document, "http://127.0.0.1:8000", "http://127.0.0.1:9000/x", true},
        {document, "http://127.0.0.1:8000", "https://127.0.0.1/x", true},
        {document, "http://127.0.0.1:8000", "http://localhost:8000/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule == picture ? "picture " : "document ") + c.service + " / " + c.address);
        // Set before the rule is called, because the rule takes only the address and looks up the
        // service itself.
        runtime_settings::setWebServiceHost(c.service);
        EXPECT_EQ(c.rule(c.address), c.allowed);
    }
}

// Kept web pictures share one budget: the longest-kept go first, their owners hear of it, and
// a slot given a new picture counts only that one.
TEST_F(WebDocumentsTest, KeptPicturesBeyondTheBudgetLetGoOfTheOldest) {
    // A picture counts as width × height × 4 bytes: 1024 × 2560 × 4 is 10,485,760, exactly 10 MiB.
    auto sized = [](int width, int height) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        return std::make_shared<engine::Texture>(std::move(image), "kept");
    };
    constexpr std::size_t kTenMebibytes = 10u * 1024 * 1024;
    engine::TexturePtr slots[4];
    int dropped[4] = {};
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the callback can run long after the loop has
        // moved on; the counters are captured by reference and must outlive it.
        web_documents::keepPicture(slots[i], sized(1024, 2560), [&dropped, i] { ++dropped[i]; });  // 10 MiB each
    }
    // Replacing also renews the slot's age: slot 0 is now the newest, which leaves slot 1 as the
    // oldest. The owner is not notified of a picture it replaced itself.
    web_documents::keepPicture(slots[0], sized(1024, 2560), [&dropped] { ++dropped[0]; });  // replaced, not added
    EXPECT_EQ(web_documents::keptPictureBytes(), 3 * kTenMebibytes);
    EXPECT_EQ(dropped[0] + dropped[1] + dropped[2], 0);

    // 30 MiB were kept without loss, but 34 exceed the budget. Letting go of slot 1 brings the
    // total to 24 MiB, so one removal is enough and the others stay.
    web_documents::keepPicture(slots[3], sized(1024, 1024), [&dropped] { ++dropped[3]; });  // 4 MiB more
    EXPECT_FALSE(slots[1]) << "the longest kept";
    EXPECT_EQ(dropped[1], 1);
    EXPECT_TRUE(slots[0] && slots[2] && slots[3]);
    EXPECT_EQ(web_documents::keptPictureBytes(), 2 * kTenMebibytes + 4u * 1024 * 1024);
    EXPECT_LE(web_documents::keptPictureBytes(), web_documents::kKeptPictureBudget);

    // The owner may empty its slot without telling the keeper; the total follows, from 24 to 14
    // MiB.
    slots[2].reset();  // emptied by its owner: no longer counted
    EXPECT_EQ(web_documents::keptPictureBytes(), kTenMebibytes + 4u * 1024 * 1024);
    // The keeper empties slots by itself, as slot 1 showed, so it must let go of these before the
    // local array and the counters used by the callbacks go out of scope. A null picture withdraws
    // a slot.
    for (engine::TexturePtr& slot : slots) web_documents::keepPicture(slot, nullptr, nullptr);
    EXPECT_EQ(web_documents::keptPictureBytes(), 0u);
}

TEST_F(WebDocumentsTest, TheServiceAddressIsTheOverrideOrTheBuildSetting) {
    EXPECT_EQ(web_documents::serviceAddress("/webservice/api/banner/24").rfind("https://", 0), 0u);
    runtime_settings::setWebServiceHost("http://127.0.0.1:8123");
    // The override is joined to the path as it stands; the slash between them comes from the path.
    EXPECT_EQ(web_documents::serviceAddress("/webservice/api/banner/24"), "http://127.0.0.1:8123/webservice/api/banner/24");
}

TEST_F(WebDocumentsTest, ARefusedPictureAddressSendsNothing) {
    bool answered = false;
    web_documents::requestPicture("http://cdn.example/a.png?k=v", std::make_shared<int>(0),
                                  [&](engine::HttpClient&, const engine::HttpResponse&) { answered = true; });
    // A few frames pass so that a request that had been sent, or a callback merely postponed,
    // would have a chance to show itself.
    game().frames(3);
    EXPECT_FALSE(answered);
    EXPECT_EQ(engine::httpClient().pendingRequests(), 0u);
    EXPECT_TRUE(game().logged("Picture address refused: http://cdn.example/a.png"));
}

TEST_F(WebDocumentsTest, APictureFillsThePlaceholdersPlaceWholeAndItsChildrenStay) {
    engine::SpritePtr placeholder = engine::Sprite::create("web_icon.png");
    ASSERT_TRUE(placeholder);
    // Taken before the swap, since the placeholder's size is what the new picture has to fit.
    const engine::Size place = placeholder->getContentSize();
    engine::NodePtr child = engine::Node::create();
    child->setPosition(10, 20);
    placeholder->addChild(child);

    engine::Image image;
    // 300 by 200 pixels, a size clearly its own, lets the checks below tell the picture's
    // measurements from those of the placeholder.
    image.width = 300;
    image.height = 200;
    image.rgba.assign(300 * 200 * 4, 255);
    auto picture = std::make_shared<engine::Texture>(image, "downloaded");
    web_documents::showInPlaceOf(placeholder.get(), picture);
    EXPECT_EQ(placeholder->getTexture(), picture);
    // Two sizes are at work: the content size, which is the place on screen, stays as it was,
    // while the texture rectangle covers the whole new picture. The picture is therefore scaled
    // into the place and not cropped, and the child keeps its position.
    EXPECT_EQ(placeholder->getContentSize(), place);
    EXPECT_EQ(placeholder->getTextureRect().origin, engine::Vec2(0, 0));
    EXPECT_EQ(placeholder->getTextureRect().size, engine::Size(300, 200));
    EXPECT_EQ(child->getPosition(), engine::Vec2(10, 20));

    // A missing picture changes nothing: whatever the sprite already shows remains.
    web_documents::showInPlaceOf(placeholder.get(), nullptr);
    EXPECT_EQ(placeholder->getTexture(), picture);
}

}  // namespace
