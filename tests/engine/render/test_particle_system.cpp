/*
 * Checks particle systems from property-list text to pixels on the screen. Tests write small
 * definitions into the asset folder, create systems from them by name, run frames and then look at
 * particle counts, logged messages or rendered colours. The parser is also tried directly, on good
 * and malformed text. A last test walks the authored definitions in the source tree and looks up
 * the picture each one names in the asset pack. An asset has to be written before the create call
 * that reads it.
 */
#include "engine/particle_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/file_utils.h"
#include "engine/property_list.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "render_helpers.h"
#include "trace_capture.h"

using namespace engine;
using namespace render_test;

namespace {

class ParticleSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, as the folder is asked of files(). The folder must exist
        // before writeAsset runs, because an ofstream creates files but not directories.
        EngineFixture::SetUp();
        std::filesystem::create_directories(files().assetRoot());
    }
    void writeAsset(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // when this returns.
        std::ofstream(files().assetRoot() + "/" + name) << text;
    }
    // The extra keys land inside the dict, after the common ones. With speed 0, a particle stays
    // where it was emitted, so tests can probe a fixed pixel.
    static std::string definition(const std::string& extra) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a test burst -->\n<plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><integer>20</integer>"
               "<key>emissionRate</key><real>60</real>"
               "<key>particleLifespan</key><real>0.5</real>"
               "<key>speed</key><real>0</real>"
               "<key>startParticleSize</key><real>8</real>"
               "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>"
               "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
               "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>"
               "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>" +
               extra + "</dict></plist>";
    }
    static Image screen() {
        Image picture;
        // EXPECT rather than ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_TRUE(renderRunningScene(picture));
        return picture;
    }
    TraceCapture capture;
};

TEST_F(ParticleSystemTest, DefinitionThatCannotBeReadGivesNoSystem) {
    writeAsset("broken.plist", "<plist><dict><key>maxParticles</key><integer>3</dict></plist>");
    // Both calls build the same text, so the offset found in one fits the other. The 11 characters
    // of "<integer>20" are swapped for "<integer>0", which leaves a well-formed definition with
    // room for no particles.
    writeAsset("empty.plist", definition("").replace(definition("").find("<integer>20"), 11, "<integer>0"));
    writeAsset("notadict.plist", "<plist><array><real>1</real></array></plist>");
    for (const char* name : {"missing.plist", "broken.plist", "empty.plist", "notadict.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ParticleSystem::create(name), nullptr);
        EXPECT_TRUE(capture.logged(name));
    }
}

TEST_F(ParticleSystemTest, PropertyListParserReadsTheSubsetAndRefusesMalformedText) {
    PlistValue v;
    std::string error;
    ASSERT_TRUE(parsePropertyList("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                  "<key>a</key><real>-1.5e1</real><key>b</key><string>x &amp; y</string>"
                                  "<key>c</key><true/><key>d</key><dict><key>e</key><integer>4</integer></dict>"
                                  "<key>f</key><array><false/><string/></array></dict></plist>",
                                  v, error))
        << error;
    // The exponent form counts as a real: -1.5e1 is -15.
    EXPECT_EQ(v.numberAt("a", 0), -15.0);
    EXPECT_EQ(v.stringAt("b"), "x & y");
    EXPECT_TRUE(v.boolAt("c", false));
    ASSERT_NE(v.find("d"), nullptr);
    EXPECT_EQ(v.find("d")->numberAt("e", 0), 4.0);
    ASSERT_NE(v.find("f"), nullptr);
    EXPECT_EQ(v.find("f")->items.size(), 2u);
    EXPECT_EQ(v.numberAt("absent", 7), 7.0);

    const char* bad[] = {
        "",
        "<plist><dict><key>a</key></dict></plist>",              // a key without a value
        "<plist><dict><real>1</real></dict></plist>",            // a value without a key
        "<plist><dict><key>a</key><real>one</real></dict></plist>",
        "<plist><dict><key>a</key><real>1</real></plist>",       // dict not closed
        "<plist><dict></dict></plist><dict/>",                   // text after the end
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist><dict><key>a</key><unknown>1</unknown></dict></plist>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePropertyList(text, v, error));
        EXPECT_FALSE(error.empty());
    }
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    // 200 arrays opened one inside the other and none closed: the parser has to come back with
    // false.
    EXPECT_FALSE(parsePropertyList(deep, v, error));
}

TEST_F(ParticleSystemTest, EmitsWithTheEngineRandomSourceUpToItsTotalAndStopsAfterItsDuration) {
    writeAsset("burst.plist", definition("<key>duration</key><real>0.25</real>"
                                         "<key>sourcePositionVariancex</key><real>50</real>"));
    // One full run from a given seed: 60 frames, with the count noted after each one.
    auto run = [&](std::uint32_t seed) {
        engine::random().reseed(seed);
        auto system = ParticleSystem::create("burst.plist");
        EXPECT_TRUE(system);
        scene()->addChild(system);
        std::vector<int> counts;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            counts.push_back(system->getParticleCount());
        }
        // Taken out so that the next run has the scene without this system.
        system->removeFromParent();
        // The generator's next number is compared too, so two runs with equal counts still differ
        // if they left the random source in different states.
        return std::make_pair(counts, engine::random().next());
    };
    const auto first = run(5);
    const auto again = run(5);
    EXPECT_EQ(first, again);  // the same seed, the same run
    const std::vector<int>& counts = first.first;
    // Index 9 is the tenth frame, 1/6 s in. With a life of 0.5 s nothing has died yet, so 8 to 10
    // particles are accepted.
    EXPECT_NEAR(counts[9], 9, 1);          // 60 per second, one a frame
    EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 20);
    // The last particle is born by 0.25 s and dies by 0.75 s, about frame 45 of the 60.
    EXPECT_EQ(counts.back(), 0);           // emission ended at 0.25 s, every particle died
}

TEST_F(ParticleSystemTest, EndlessSystemKeepsItsTotalAndIsNeverRemoved) {
    writeAsset("steam.plist", definition("<key>duration</key><real>-1</real>"));
    auto system = ParticleSystem::create("steam.plist");
    scene()->addChild(system);
    // Two seconds are four lifespans, so the count below is of a system that has replaced its
    // particles several times.
    frames(120);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 20);  // the cap, as 0.5 s of life at 60 per second would hold 30
    EXPECT_EQ(system->getParent(), scene());
}

TEST_F(ParticleSystemTest, DrawsTintedParticlesAndUsesATextureGivenInstead) {
    writeAsset("dots.plist", definition("<key>textureFileName</key><string>missing_dot.png</string>"));
    auto system = ParticleSystem::create("dots.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTexture(), nullptr);  // the picture is not in the pack: nothing to draw
    system->setPosition(200, 200);
    scene()->addChild(system);
    frames(10);
    EXPECT_TRUE(colourNear(pixelUp(screen(), 200, 200), kBlack, 0));

    // No frames are run after this, so the particles already emitted take the new texture.
    system->setTexture(solidTexture(4, 4, kWhite));  // white, tinted red by the definition
    EXPECT_TRUE(colourNear(pixelUp(screen(), 200, 200), kRed, 1));
    system->setBlendFunc(BlendFunc::additive());
    // Blue covers 175..225 at z -1, under the particles. Red added to it gives magenta, and the
    // particles piled on one spot stop at 255.
    scene()->addChild(solidSprite(50, 50, kBlue, 175, 175), -1);
    EXPECT_TRUE(colourNear(pixelUp(screen(), 200, 200), {255, 0, 255, 255}, 1));
}

TEST_F(ParticleSystemTest, AuthoredDefinitionsAreReadableAndTheirPicturesArePacked) {
    const std::string pack = ASSET_PACK_DIR;
    // Counted so that an empty or wrong folder, where the loop checks nothing, fails at the end.
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SOURCE_DIR) + "/assets/authored")) {
        if (entry.path().extension() != ".plist") continue;
        ++seen;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PlistValue plist;
        std::string error;
        ParticleDefinition def;
        ASSERT_TRUE(parsePropertyList(text, plist, error)) << error;
        ASSERT_TRUE(particleDefinitionFrom(plist, def, error)) << error;
        // Checked apart from the file's existence: with an empty name the path below would be the
        // pack folder itself, which exists.
        EXPECT_FALSE(def.textureFile.empty());
        EXPECT_TRUE(std::filesystem::exists(pack + "/" + def.textureFile)) << def.textureFile;
    }
    // The shell's and the frame's: logo, steam, hearts, three success bursts and five fireworks.
    EXPECT_GE(seen, 11);
}

}  // namespace
