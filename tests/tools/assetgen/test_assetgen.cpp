// Runs the asset generator on small manifests of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image.h"

namespace fs = std::filesystem;

namespace {

// Runs the generator as a separate process inside a temporary folder made anew for each test, and
// judges it by its exit status, its printed output and the files it leaves. A test writes
// manifest.txt and files under authored, calls run, and then looks into pack through inode, read
// and picture. The helpers all build their paths from dir, which SetUp makes and TearDown deletes,
// so they work only between those two. The tests cover refused manifests, rewriting only what
// changed, and the pixels of the drawn pictures.
class AssetGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        std::string pattern = ::testing::TempDir() + "assetgen-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
        fs::create_directories(dir / "authored");
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeFile(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void writeManifest(const std::string& text) { writeFile(dir / "manifest.txt", text); }

    struct Result {
        int status = -1;
        std::string output;
    };
    Result run() {
        // The single quotes keep a path with spaces as one shell argument. Joining stderr to
        // stdout matters because popen gives only one pipe, and the expected messages may come on
        // either stream.
        const std::string command = std::string("'") + ASSETGEN_PATH + "' --manifest '" +
                                    (dir / "manifest.txt").string() + "' --authored '" +
                                    (dir / "authored").string() + "' --out '" + out().string() + "' 2>&1";
        Result result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        // A line longer than 511 characters arrives in pieces that are joined again here. Reading
        // to the end before pclose keeps the generator from blocking on a full pipe.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
        const int status = pclose(pipe);
        // A process ended by a signal has no exit code and gives -1, the same as a pipe that did
        // not open, so neither can pass for success.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    fs::path out() const { return dir / "pack"; }
    // A rewrite renames a new file over the old one, so an unchanged inode means untouched.
    ino_t inode(const std::string& name) const {
        struct stat info {};
        // 0 means the file could not be examined, for instance because it does not exist.
        return stat((out() / name).c_str(), &info) == 0 ? info.st_ino : 0;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(out() / name, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so the callers check the size or
        // the contents.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    engine::Image picture(const std::string& name) const {
        const std::string bytes = read(name);
        engine::Image image;
        engine::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image);
        // Callers check the width before they index into the pixels, because their offsets are
        // worked out for one exact size.
        return image;
    }

    fs::path dir;
};

TEST_F(AssetGenerator, RejectsABadLineNamingItsLineAndWritesNothing) {
    const struct {
        const char* manifest;
        const char* message;
    } cases[] = {
        {"picture 10x10 object a.png\n\npicture 20x20 object a.png\n",
         "manifest.txt:3: duplicate name 'a.png' (first on line 1)"},
        {"picture 10 object a.png\n", "manifest.txt:1: expected a size"},
        {"# fine\npicture 0x10 object a.png\n", "manifest.txt:2: expected a size"},
        {"picture 9000x10 object a.png\n", "manifest.txt:1: expected a size"},
        {"picture 10x10 shiny a.png\n", "manifest.txt:1: expected a style"},
        {"picture 10x10 object a.jpg\n", "manifest.txt:1: a picture is written as PNG"},
        {"music a.mp3\n", "manifest.txt:1: unknown kind 'music'"},
        {"sound\n", "manifest.txt:1: the line names no file"},
        {"sound ../escape.mp3\n", "manifest.txt:1: '../escape.mp3' is not a safe name"},
        {"sound /abs.mp3\n", "manifest.txt:1: '/abs.mp3' is not a safe name"},
        {"font DejaVuSans-Bold.ttf\n", "manifest.txt:1: the line names no file"},
        {"font Missing.ttf f.ttf\n", "manifest.txt:1: cannot read the font"},
        {"sound taken.plist\n", "manifest.txt:1: duplicate name 'taken.plist': it is also an authored file"},
    };
    // The last case needs this file: its sound asks for a name that the authored folder already
    // uses.
    writeFile(dir / "authored" / "taken.plist", "<plist/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        writeManifest(c.manifest);
        const Result result = run();
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // The cases share one folder, and the test itself never makes pack, so its presence would
        // mean that this run or an earlier one began to write.
        EXPECT_FALSE(fs::exists(out())) << "nothing is written from a bad manifest";
    }
}

TEST_F(AssetGenerator, RewritesOnlyWhatChangedAndDropsWhatIsNoLongerListed) {
    writeManifest(
        "picture 30x20 object a.png\n"
        "picture 64x48 opaque bg.png\n"
        "sound main panel tap.mp3\n"
        "font DejaVuSans-Bold.ttf fonts/Title.ttf\n");
    // Authored files have no line in the manifest; they reach pack under the same relative path.
    writeFile(dir / "authored" / "fx" / "burst.plist", "<plist>1</plist>");
    ASSERT_EQ(run().status, 0);
    EXPECT_EQ(picture("a.png").width, 30);
    EXPECT_EQ(picture("a.png").height, 20);
    EXPECT_EQ(picture("bg.png").width, 64);
    EXPECT_FALSE(read("main panel tap.mp3").empty());
    EXPECT_GT(read("fonts/Title.ttf").size(), 10000u);
    EXPECT_EQ(read("fx/burst.plist"), "<plist>1</plist>");
    // These inodes from the first run are what both later runs are compared with.
    const ino_t a = inode("a.png"), bg = inode("bg.png"), font = inode("fonts/Title.ttf");

    const Result again = run();
    ASSERT_EQ(again.status, 0);
    // Nothing changed between the two runs, so the summary must count no written file.
    EXPECT_NE(again.output.find("(0 written"), std::string::npos) << again.output;
    EXPECT_EQ(inode("a.png"), a);

    // Only the height of a.png changes, from 20 to 21, and the sound's line is gone; the
    // background and the font keep their lines and so must keep their inodes.
    writeManifest(
        "picture 30x21 object a.png\n"
        "picture 64x48 opaque bg.png\n"
        "font DejaVuSans-Bold.ttf fonts/Title.ttf\n");
    writeFile(dir / "authored" / "fx" / "burst.plist", "<plist>2</plist>");
    ASSERT_EQ(run().status, 0);
    EXPECT_NE(inode("a.png"), a);
    EXPECT_EQ(picture("a.png").height, 21);
    EXPECT_EQ(inode("bg.png"), bg);
    EXPECT_EQ(inode("fonts/Title.ttf"), font);
    EXPECT_EQ(read("fx/burst.plist"), "<plist>2</plist>");
    EXPECT_FALSE(fs::exists(out() / "main panel tap.mp3"));
}

TEST_F(AssetGenerator, WritesTheNameWhereItFitsAndLeavesTinyPicturesPlain) {
    writeManifest("picture 300x100 object label_me.png\npicture 12x12 object tiny.png\n");
    ASSERT_EQ(run().status, 0);

    const engine::Image wide = picture("label_me.png");
    ASSERT_EQ(wide.width, 300);
    // Pixels are stored row by row, four bytes each, so row 50, column 5 starts at byte (50 * 300
    // + 5) * 4 = 60020.
    const std::uint8_t* fill = &wide.rgba[(50 * 300 + 5) * 4];  // left of any text
    int inked = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 20; x < 280; ++x) {
            const std::uint8_t* p = &wide.rgba[(std::size_t(y) * 300 + std::size_t(x)) * 4];
            // The differences in red, green and blue are added up and alpha is left out. A sum of
            // 60 or less still counts as background, so slight shading is not taken for text.
            if (std::abs(p[0] - fill[0]) + std::abs(p[1] - fill[1]) + std::abs(p[2] - fill[2]) > 60) ++inked;
        }
    }
    EXPECT_GT(inked, 300);

    const engine::Image tiny = picture("tiny.png");
    ASSERT_EQ(tiny.width, 12);
    // The pixel at (6, 6) starts at byte (6 * 12 + 6) * 4 = 312.
    const std::uint8_t* centre = &tiny.rgba[(6 * 12 + 6) * 4];
    for (int y = 3; y < 9; ++y) {
        for (int x = 3; x < 9; ++x) {
            const std::uint8_t* p = &tiny.rgba[(std::size_t(y) * 12 + std::size_t(x)) * 4];
            // All four bytes must match, alpha included. The loops cover the middle 6 by 6 pixels
            // and leave out a margin of 3, where an edge may be drawn.
            EXPECT_TRUE(std::equal(p, p + 4, centre)) << x << "," << y;
        }
    }
}

}  // namespace
