// What `cmake --install` lays out, checked the way a desktop and a user meet it: both programs
// installed into a fresh prefix, as into ~/.local, with the prefix's bin/ off PATH. The desktop
// entries pass desktop-file-validate and name the installed programs by their absolute paths,
// the metainfo passes appstreamcli, the manual pages render without a warning, the pattern file
// types are built into a database and asked of GLib's own type guessing (as file managers do),
// every icon is read back at the size its folder names, the font comes with its licence, each
// program alone installs with its component, and both run from a folder of their own.
#include "desktop.h"
#include "scratch_files.h"
#include "screen_pixels.h"
#include "texts.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int W = 1920;
constexpr int H = 1080;

struct Program {
    const char* name;
    const char* id; // the desktop entry's and the metainfo's name
    const char* execArguments;
};
const Program programs[] = {
    {"bounded-life", "life.gameoflife.BoundedLife", " %f"},
    {"torus-life", "life.gameoflife.TorusLife", ""},
};

// The keys of a desktop entry's group with their values.
std::map<std::string, std::string> desktopEntryKeys(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::ifstream entry(path);
    for (std::string line; std::getline(entry, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    return keys;
}

// The install of a build into a fresh prefix.
fs::path installInto(const std::string& name, const std::vector<std::string>& options = {}) {
    fs::path prefix = scratch::makeDir(name);
    if (prefix.empty())
        return prefix;
    std::vector<std::string> argv = {CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix",
                                     prefix.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    const e2e::Process install = e2e::runToEnd(argv);
    EXPECT_EQ(e2e::exitCode(install), 0) << install.out << install.err;
    return prefix;
}

class Installed : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(prefix.empty()); }
    void TearDown() override {
        if (!prefix.empty())
            fs::remove_all(prefix);
    }

    // Runs a command to its end with the desktop's data folders set to the prefix's (then the
    // system's), and a PATH without the prefix's bin/, as a session has it after a first install
    // into ~/.local or /opt.
    e2e::Process run(const std::vector<std::string>& argv) {
        const std::string share = (prefix / "share").string();
        std::vector<std::string> full = {"/usr/bin/env", "XDG_DATA_HOME=" + share,
                                         "XDG_DATA_DIRS=" + share + ":/usr/share",
                                         "PATH=/usr/bin:/bin"};
        full.insert(full.end(), argv.begin(), argv.end());
        return e2e::runToEnd(full, fs::temp_directory_path().string());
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

    fs::path examples() const { return prefix / "share/bounded-life/examples"; }

    fs::path prefix = installInto("installed");
};

TEST_F(Installed, DesktopEntriesPassTheValidatorAndNameTheInstalledProgramsAndIcons) {
    if (std::string(DESKTOP_FILE_VALIDATE).empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const fs::path entry =
            prefix / "share/applications" / (std::string(program.id) + ".desktop");
        ASSERT_TRUE(fs::is_regular_file(entry));
        const e2e::Process check = run({DESKTOP_FILE_VALIDATE, entry.string()});
        EXPECT_EQ(e2e::exitCode(check), 0);
        EXPECT_EQ(check.out + check.err, "");
        auto keys = desktopEntryKeys(entry);
        const std::string binary = (prefix / "bin" / program.name).string();
        EXPECT_EQ(keys["TryExec"], binary);
        EXPECT_EQ(keys["Exec"], binary + program.execArguments);
        // The class the program gives its window, which ties the window to this entry.
        EXPECT_EQ(keys["StartupWMClass"], program.id);
        // Both languages for what a menu shows and searches.
        for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
            EXPECT_FALSE(keys[key].empty()) << key;
            EXPECT_FALSE(keys[std::string(key) + "[fr]"].empty()) << key << "[fr]";
            EXPECT_NE(keys[key], keys[std::string(key) + "[fr]"]) << key;
        }
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps" /
                                        (keys["Icon"] + ".svg")))
            << keys["Icon"];
    }
}

TEST_F(Installed, MetainfoPassesAppstreamcli) {
    if (std::string(APPSTREAMCLI).empty())
        GTEST_SKIP() << "appstreamcli is not installed (Debian: appstream)";
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const fs::path metainfo =
            prefix / "share/metainfo" / (std::string(program.id) + ".metainfo.xml");
        const e2e::Process check = run({APPSTREAMCLI, "validate", "--no-net", metainfo.string()});
        EXPECT_EQ(e2e::exitCode(check), 0) << check.out << check.err;
        EXPECT_EQ(check.out.find("W: "), std::string::npos) << check.out;
        EXPECT_EQ(check.out.find("E: "), std::string::npos) << check.out;
    }
}

TEST_F(Installed, ManualPagesRenderWithoutAWarning) {
    if (std::string(MAN).empty())
        GTEST_SKIP() << "man is not installed (Debian: man-db)";
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const fs::path page = prefix / "share/man/man6" / (std::string(program.name) + ".6");
        const e2e::Process shown =
            run({"LC_ALL=C.UTF-8", "MANWIDTH=80", MAN, "--warnings", "-l", page.string()});
        EXPECT_EQ(e2e::exitCode(shown), 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_NE(shown.out.find(std::string("NAME\n       ") + program.name), std::string::npos)
            << shown.out;
        EXPECT_NE(shown.out.find("EXIT STATUS"), std::string::npos);
    }
}

TEST_F(Installed, TheFileTypeDefinitionIsWellFormedAndBuildsADatabase) {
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
// bounded-life for it, though the program is not on PATH; a level file stays plain text.
TEST_F(Installed, PatternFilesGetTheirTypesAndBoundedLifeOpensThem) {
    if (std::string(GIO).empty())
        GTEST_SKIP() << "gio is not installed (Debian: libglib2.0-bin)";
    const fs::path files = prefix / "patterns";
    fs::create_directory(files);
    scratch::writeFile(files / "glider.lif", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n");
    scratch::writeFile(files / "glider.life", "#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n");
    scratch::writeFile(files / "glider-without-a-name", "x = 3, y = 3\nbo$2bo$3o!\n");
    const fs::path examples = prefix / "share/bounded-life/examples";
    struct Case {
        fs::path file;
        const char* type;
    };
    const Case cases[] = {
        {examples / "glider.rle", "application/x-life-rle"},
        {examples / "glider.cells", "application/x-life-cells"},
        {files / "glider.lif", "application/x-life"},
        {files / "glider.life", "application/x-life"},
        {files / "glider-without-a-name", "application/x-life-rle"},
        {examples / "glider.txt", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        EXPECT_EQ(typeOf(c.file), c.type);
    }
    for (const char* type :
         {"application/x-life-rle", "application/x-life-cells", "application/x-life"}) {
        SCOPED_TRACE(type);
        const e2e::Process handlers = run({GIO, "mime", type});
        EXPECT_NE(handlers.out.find("life.gameoflife.BoundedLife.desktop"), std::string::npos)
            << handlers.out;
    }
}

// An icon read back as RGBA, freed with it.
struct Icon {
    SDL_Surface* image = nullptr;
    explicit Icon(const fs::path& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            EXPECT_NE(loaded->format->Amask, 0u) << "the image has an alpha channel";
            image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Icon() { SDL_FreeSurface(image); }
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    SDL_Color at(int x, int y) const {
        SDL_Color c;
        const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], image->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

TEST_F(Installed, IconsComeInEverySizeWithTransparentCorners) {
    for (const char* program : {"bounded-life", "torus-life"})
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            SCOPED_TRACE(std::string(program) + " " + folder);
            const Icon icon(prefix / "share/icons/hicolor" / folder / "apps" /
                            (std::string(program) + ".png"));
            ASSERT_NE(icon.image, nullptr) << IMG_GetError();
            EXPECT_EQ(icon.image->w, size);
            EXPECT_EQ(icon.image->h, size);
            for (const auto& [x, y] :
                 {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
                EXPECT_EQ(icon.at(x, y).a, 0) << "corner " << x << ", " << y;
            EXPECT_EQ(icon.at(size / 2, size / 2).a, 255);
            EXPECT_EQ(icon.at(size / 2, 0).a, 255) << "the middle of the top edge";
        }
}

// The relative luminance of a colour, as the contrast ratios of WCAG define it.
double luminance(SDL_Color c) {
    const auto linear = [](Uint8 v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// A menu or file manager shows these sizes beside text: the lightest and the darkest tenth of
// the opaque pixels must stand apart by at least 3 to 1, WCAG's ratio for the parts of a
// picture that must be seen. One flat colour, or a blur of a large picture, has none of that.
TEST_F(Installed, SmallIconsShowTheirCellsInContrast) {
    for (const char* program : {"bounded-life", "torus-life"})
        for (const int size : {16, 22, 24, 32}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            SCOPED_TRACE(std::string(program) + " " + folder);
            const Icon icon(prefix / "share/icons/hicolor" / folder / "apps" /
                            (std::string(program) + ".png"));
            ASSERT_NE(icon.image, nullptr) << IMG_GetError();
            std::vector<double> opaque;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (icon.at(x, y).a == 255)
                        opaque.push_back(luminance(icon.at(x, y)));
            std::sort(opaque.begin(), opaque.end());
            ASSERT_GT(opaque.size(), 100u);
            const auto tenth = static_cast<std::ptrdiff_t>(opaque.size() / 10);
            const double dark = opaque[static_cast<std::size_t>(tenth)];
            const double light = opaque[opaque.size() - 1 - static_cast<std::size_t>(tenth)];
            EXPECT_GE((light + 0.05) / (dark + 0.05), 3.0) << dark << " against " << light;
        }
}

TEST_F(Installed, ScalableIconsAreWellFormedSvg) {
    if (std::string(XMLLINT).empty())
        GTEST_SKIP() << "xmllint is not installed (Debian: libxml2-utils)";
    for (const char* program : {"bounded-life", "torus-life"}) {
        SCOPED_TRACE(program);
        const fs::path icon =
            prefix / "share/icons/hicolor/scalable/apps" / (std::string(program) + ".svg");
        const e2e::Process lint =
            run({XMLLINT, "--xpath", "count(//*[local-name()='rect'])", icon.string()});
        EXPECT_EQ(e2e::exitCode(lint), 0) << lint.err;
        EXPECT_GT(std::atoi(lint.out.c_str()), 5) << "the ground and the cells: " << lint.out;
    }
}

TEST_F(Installed, TheFontComesWithItsLicence) {
    const fs::path res = prefix / "share/torus-life/Res";
    ASSERT_TRUE(fs::is_regular_file(res / "Roboto-Black.ttf"));
    const std::string licence = scratch::readFile(res / "Roboto-Black-LICENSE.txt");
    EXPECT_TRUE(licence.find("Apache License") != std::string::npos ||
                licence.find("Copyright") != std::string::npos)
        << licence.substr(0, 200);
}

TEST_F(Installed, EachProgramRunsFromAnyFolderAndItsHelpNamesItsManualAndExamples) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string binary = (prefix / "bin" / program.name).string();
        const e2e::Process version = run({binary, "--version"});
        EXPECT_EQ(e2e::exitCode(version), 0) << version.err;
        EXPECT_EQ(version.out, std::string(program.name) + " " GOL_VERSION "\n");
        const e2e::Process help = run({binary, "--help"});
        EXPECT_EQ(e2e::exitCode(help), 0) << help.err;
        EXPECT_NE(help.out.find(std::string("man 6 ") + program.name), std::string::npos)
            << help.out;
        EXPECT_NE(help.out.find(examples().string() + "\n"), std::string::npos) << help.out;
    }
}

// The prefix given only at install time, not the one the build was configured for: --help finds
// the examples from the program, and the manual page is written when it is installed.
TEST_F(Installed, HelpAndManualPagesNameTheFolderThatHoldsTheExamples) {
    ASSERT_NE(prefix.string(), GOL_CONFIGURED_PREFIX);
    ASSERT_TRUE(fs::is_regular_file(examples() / "glider.rle"));
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string page =
            scratch::readFile(prefix / "share/man/man6" / (std::string(program.name) + ".6"));
        EXPECT_NE(page.find(".I " + examples().string() + "\n"), std::string::npos) << page;
        EXPECT_EQ(page.find(GOL_CONFIGURED_PREFIX "/share/bounded-life"), std::string::npos);
    }
}

// A program copied out of the tree it was installed into finds no examples beside it: it names
// those of the prefix it was built for.
TEST_F(Installed, AProgramMovedOutOfItsTreeNamesTheConfiguredExamples) {
    const fs::path alone = prefix / "elsewhere/bin";
    fs::create_directories(alone);
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        fs::copy_file(prefix / "bin" / program.name, alone / program.name);
        const e2e::Process help = run({(alone / program.name).string(), "--help"});
        EXPECT_EQ(e2e::exitCode(help), 0) << help.err;
        EXPECT_NE(help.out.find(": " GOL_CONFIGURED_PREFIX "/share/bounded-life/examples\n"),
                  std::string::npos)
            << help.out;
    }
}

// Each component lays out its own program and none of the other's.
TEST(InstalledAlone, EachComponentHoldsItsOwnProgram) {
    for (const auto& [component, other] :
         {std::pair{"bounded-life", "torus-life"}, {"torus-life", "bounded-life"}}) {
        SCOPED_TRACE(component);
        const fs::path prefix = installInto("component", {"--component", component});
        ASSERT_FALSE(prefix.empty());
        EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / component));
        EXPECT_TRUE(
            fs::is_regular_file(prefix / "share/man/man6" / (std::string(component) + ".6")));
        EXPECT_FALSE(fs::exists(prefix / "bin" / other));
        EXPECT_FALSE(fs::exists(prefix / "share/man/man6" / (std::string(other) + ".6")));
        fs::remove_all(prefix);
    }
}

// An image read back as 0xRRGGBB pixels, freed with it.
struct Png {
    Pixels pixels;
    explicit Png(const fs::path& path) : pixels(loadPixels(path.c_str())) {}
    ~Png() { SDL_FreeSurface(pixels.surface); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
};

// Pixels of `title` that differ from the screen where the menu draws it: unscaled, centred,
// its bottom edge on the middle line.
int titleMismatches(const e2e::Image& screen, const Png& title) {
    const SDL_Surface* t = title.pixels.surface;
    return imageMismatches(screen, title.pixels, W / 2 - t->w / 2, H / 2 - t->h);
}

// Black pixels where the menu writes the map size in the font.
int sizeTextPixels(const e2e::Image& screen) {
    int count = 0;
    for (int y = 820; y < 900; ++y)
        for (int x = 900; x < 1020; ++x)
            count += screen.at(x, y) == e2e::rgb(0, 0, 0);
    return count;
}

class InstalledTorusLife : public e2e::DesktopTest {
  protected:
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        for (const fs::path& dir : {prefix, elsewhere})
            if (!dir.empty())
                fs::remove_all(dir);
    }

    fs::path prefix = installInto("torus-life-prefix", {"--component", "torus-life"});
    fs::path elsewhere = scratch::makeDir("torus-life-elsewhere");
};

// Started from a folder without Res/, the installed program can only take its images and font
// from the prefix's share/torus-life/Res/.
TEST_F(InstalledTorusLife, FindsItsImagesAndFontUnderShareFromAnyFolder) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    ASSERT_FALSE(prefix.empty());
    ASSERT_FALSE(elsewhere.empty());
    e2e::Process& p =
        track(e2e::spawn({(prefix / "bin/torus-life").string()}, displayName, elsewhere.string()));
    ASSERT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;
    const Png title(prefix / "share/torus-life" / texts::titleImage);
    ASSERT_NE(title.pixels.surface, nullptr) << IMG_GetError();
    const e2e::Image menu = waitForScreen([&](const e2e::Image& s) {
        return titleMismatches(s, title) == 0 && sizeTextPixels(s) > 50;
    });
    EXPECT_EQ(titleMismatches(menu, title), 0);
    EXPECT_GT(sizeTextPixels(menu), 50) << "the map size is written in the installed font";

    ASSERT_TRUE(xdotool({"key", "x"}));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out.find(texts::loadFailed), std::string::npos) << p.out;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing is written to the working directory";
}

} // namespace
