// What a desktop reads from an install: both programs installed into a fresh prefix, their
// desktop entries checked by desktop-file-validate, the pattern file types by xmllint and
// update-mime-database and then asked of GLib's own type guessing (as file managers do), and
// every icon read back at the size its folder names, with transparent corners.
#include "desktop.h"
#include "scratch_files.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DesktopFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix = scratch::makeDir("desktop-files");
        ASSERT_FALSE(prefix.empty());
        const e2e::Process install =
            run({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix.string()});
        ASSERT_EQ(e2e::exitCode(install), 0) << install.out << install.err;
    }
    void TearDown() override {
        if (!prefix.empty())
            fs::remove_all(prefix);
    }

    // Runs a command to its end, with the desktop's data folders set to the prefix's (then the
    // system's) and its bin/ on PATH, as a session that installed into ~/.local has them: GLib
    // offers no application whose program is not on PATH.
    e2e::Process run(const std::vector<std::string>& argv) {
        const std::string share = (prefix / "share").string();
        const char* path = std::getenv("PATH");
        std::vector<std::string> full = {
            "/usr/bin/env", "XDG_DATA_HOME=" + share, "XDG_DATA_DIRS=" + share + ":/usr/share",
            "PATH=" + (prefix / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")};
        full.insert(full.end(), argv.begin(), argv.end());
        return e2e::runToEnd(full);
    }

    // The content type GLib gives `file`, as `gio info` prints it.
    std::string typeOf(const fs::path& file) {
        const e2e::Process info = run({GIO, "info", "-a", "standard::content-type", file});
        const std::string key = "standard::content-type: ";
        const auto at = info.out.find(key);
        if (at == std::string::npos)
            return info.out + info.err;
        return info.out.substr(at + key.size(), info.out.find('\n', at) - at - key.size());
    }

    fs::path prefix;
};

TEST_F(DesktopFiles, EntriesPassDesktopFileValidate) {
    if (std::string(DESKTOP_FILE_VALIDATE).empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    for (const char* program : {"bounded-life", "torus-life"}) {
        SCOPED_TRACE(program);
        const fs::path entry = prefix / "share/applications" / (std::string(program) + ".desktop");
        ASSERT_TRUE(fs::is_regular_file(entry));
        const e2e::Process check = run({DESKTOP_FILE_VALIDATE, entry.string()});
        EXPECT_EQ(e2e::exitCode(check), 0);
        EXPECT_EQ(check.out + check.err, "");
    }
}

TEST_F(DesktopFiles, TheFileTypeDefinitionIsWellFormedAndBuildsADatabase) {
    if (std::string(XMLLINT).empty() || std::string(UPDATE_MIME_DATABASE).empty())
        GTEST_SKIP() << "xmllint or update-mime-database is not installed (Debian: "
                        "libxml2-utils, shared-mime-info)";
    const fs::path definition = prefix / "share/mime/packages/bounded-life.xml";
    const e2e::Process lint = run({XMLLINT, "--noout", definition.string()});
    EXPECT_EQ(e2e::exitCode(lint), 0);
    EXPECT_EQ(lint.out + lint.err, "");
    const e2e::Process update = run({UPDATE_MIME_DATABASE, (prefix / "share/mime").string()});
    EXPECT_EQ(e2e::exitCode(update), 0);
    EXPECT_EQ(update.out + update.err, "") << "no warning about the definition";
}

// A file manager types each pattern format by its name or its first lines and offers
// bounded-life for it; a level file stays plain text.
TEST_F(DesktopFiles, PatternFilesGetTheirTypesAndBoundedLifeOpensThem) {
    if (std::string(GIO).empty())
        GTEST_SKIP() << "gio is not installed (Debian: libglib2.0-bin)";
    const fs::path files = prefix / "patterns";
    fs::create_directory(files);
    scratch::writeFile(files / "glider.lif", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n");
    scratch::writeFile(files / "glider.life", "#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n");
    scratch::writeFile(files / "glider-without-a-name", "x = 3, y = 3\nbo$2bo$3o!\n");
    struct Case {
        fs::path file;
        const char* type;
    };
    const Case cases[] = {
        {GOL_EXAMPLES_DIR "/glider.rle", "application/x-life-rle"},
        {GOL_EXAMPLES_DIR "/glider.cells", "application/x-life-cells"},
        {files / "glider.lif", "application/x-life"},
        {files / "glider.life", "application/x-life"},
        {files / "glider-without-a-name", "application/x-life-rle"},
        {GOL_EXAMPLES_DIR "/glider.txt", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        EXPECT_EQ(typeOf(c.file), c.type);
    }
    for (const char* type :
         {"application/x-life-rle", "application/x-life-cells", "application/x-life"}) {
        SCOPED_TRACE(type);
        const e2e::Process handlers = run({GIO, "mime", type});
        EXPECT_NE(handlers.out.find("bounded-life.desktop"), std::string::npos) << handlers.out;
    }
}

TEST_F(DesktopFiles, IconsComeInEverySizeWithTransparentCorners) {
    for (const char* program : {"bounded-life", "torus-life"})
        for (const int size : {48, 64, 128, 256}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            SCOPED_TRACE(std::string(program) + " " + folder);
            const fs::path icon =
                prefix / "share/icons/hicolor" / folder / "apps" / (std::string(program) + ".png");
            SDL_Surface* loaded = IMG_Load(icon.c_str());
            ASSERT_NE(loaded, nullptr) << IMG_GetError();
            EXPECT_NE(loaded->format->Amask, 0u) << "the image has an alpha channel";
            SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->w, size);
            EXPECT_EQ(image->h, size);
            const auto alpha = [&](int x, int y) {
                Uint8 r, g, b, a;
                const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
                SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], image->format, &r, &g, &b, &a);
                return a;
            };
            for (const auto& [x, y] :
                 {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
                EXPECT_EQ(alpha(x, y), 0) << "corner " << x << ", " << y;
            EXPECT_EQ(alpha(size / 2, size / 2), 255);
            EXPECT_EQ(alpha(size / 2, 0), 255) << "the middle of the top edge";
            SDL_FreeSurface(image);
        }
}

} // namespace
