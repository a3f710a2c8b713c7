// The map file: its exact bytes, replacement of an earlier file, links and permissions kept,
// saves from two sessions at once, and the ways writing can fail without losing the file that
// was there.
#include "picture.h"
#include "save_checks.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include "texts.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks writeMap against real files in a scratch folder that each test gets afresh. The map is
// state shared by the whole process, so a test fills it with loadPicture or initMap before it
// saves. writeMap answers with an empty string on success and with the reason on failure; the
// tests compare that answer, then the file's bytes, its mode and the names left in the folder.
// Failures come from a table of prepared folders and from a lowered file size limit, and two
// forked processes stand for sessions saving at once.
class MapFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = scratch::makeDir("torus-map");
        // A fatal failure here skips the test body. With an empty `dir`, `dir / "map.txt"` would
        // name a file in the working directory.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(MapFile, HoldsOneLineOfValuesAndSpacesPerRow) {
    loadPicture({"...", "OOO", "..."});
    const fs::path file = dir / "map.txt";
    EXPECT_EQ(writeMap(file.string()), "");
    // Every value is followed by a space, the last of a row too, so a row of 3 cells takes 7 bytes
    // with its newline.
    EXPECT_EQ(scratch::readFile(file), "0 0 0 \n1 1 1 \n0 0 0 \n");
}

// The text laid out eight cells at a time by table is the one "%d " per cell gives, whatever
// the side (a part of eight cells at the end of a row or not) and whatever the values: any
// other than 0 and 1 are written as they are.
TEST_F(MapFile, TheTextIsEachValueFormattedWithASpace) {
    std::mt19937 cells(30);
    for (const int32_t side : {1, 7, 8, 9, 17, 67}) {
        for (const int32_t odd : {0, 1, 5, -2147483647 - 1}) {
            SCOPED_TRACE("side " + std::to_string(side) + ", odd value " + std::to_string(odd));
            MAPSIZE = side;
            initMap();
            std::string plain;
            for (int32_t row = 0; row < side; ++row) {
                for (int32_t col = 0; col < side; ++col) {
                    map[static_cast<size_t>(row)][col] = static_cast<int32_t>(cells() % 2);
                    if (row == side - 1 && col == side / 2)
                        map[static_cast<size_t>(row)][col] = odd;
                    plain += std::to_string(map[static_cast<size_t>(row)][col]) + " ";
                }
                plain += "\n";
            }
            EXPECT_EQ(mapText(), plain);
        }
    }
}

TEST_F(MapFile, NewMapIsAllDead) {
    MAPSIZE = 20;
    initMap();
    const fs::path file = dir / "map.txt";
    EXPECT_EQ(writeMap(file.string()), "");
    EXPECT_EQ(scratch::readFile(file), mapFileOf(Picture(20, std::string(20, '.'))));
}

TEST_F(MapFile, SecondWriteReplacesTheFirst) {
    const fs::path file = dir / "map.txt";
    loadPicture({"O..", ".O.", "..O"});
    ASSERT_EQ(writeMap(file.string()), "");
    // The second map is the smaller one on purpose: 10 bytes after 21, so a file overwritten
    // without being cut would still show the tail of the first.
    loadPicture({".O", "O."});
    EXPECT_EQ(writeMap(file.string()), "");
    EXPECT_EQ(scratch::readFile(file), "0 1 \n1 0 \n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
        << "only map.txt is left";
}

const Picture square{"OO", "OO"};

// A symbolic link named map.txt is followed: its target receives the map, the link stays.
TEST_F(MapFile, ALinkNamedMapTxtSavesIntoItsTarget) {
    const struct {
        const char* name;
        const char* linkTo; // relative to the folder
        bool targetExists;
    } cases[] = {
        {"to a file beside it", "mine.txt", true},
        {"to a file in a sub-folder", "sub/mine.txt", true},
        {"to a file not made yet", "sub/new.txt", false},
    };
    // Loaded once for all cases: the loop remakes only the folder, and the map stays in memory.
    loadPicture(square);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        if (c.targetExists)
            scratch::writeFile(dir / c.linkTo, "earlier\n");
        // The link's text is stored as given and resolved from the link's own folder, so
        // "sub/mine.txt" means `dir / "sub/mine.txt"` wherever the test is run from.
        fs::create_symlink(c.linkTo, dir / "map.txt");
        EXPECT_EQ(writeMap((dir / "map.txt").string()), "");
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "map.txt")));
        // The stored text must be unchanged as well; a link made anew with an absolute path would
        // fail here.
        EXPECT_EQ(fs::read_symlink(dir / "map.txt"), c.linkTo);
        EXPECT_EQ(scratch::readFile(dir / c.linkTo), "1 1 \n1 1 \n");
        for (const fs::path& folder : {dir, dir / "sub"})
            for (const std::string& name : namesIn(folder))
                EXPECT_NE(name[0], '.') << "a temporary file is left: " << name;
    }
}

// The earlier file's permission bits stay; a new file gets what a plain open would give it.
TEST_F(MapFile, AnExistingFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    loadPicture(square);
    for (const mode_t mode : {0600u, 0640u, 0664u, 0444u}) {
        SCOPED_TRACE(mode);
        const fs::path file = dir / "map.txt";
        fs::remove(file);
        scratch::writeFile(file, "earlier\n");
        // Set by chmod because the umask trims the mode of a file at its creation: under 022, 0664
        // would come out as 0644.
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        EXPECT_EQ(writeMap(file.string()), ""); // as root a 0444 file may be written
        EXPECT_EQ(modeOf(file), mode);
        EXPECT_EQ(scratch::readFile(file), "1 1 \n1 1 \n");
    }
    // The umask belongs to the whole process, so it is put back right after the save. A plain open
    // asks for 0666, and 0666 without the bits of 027 is 0640.
    const mode_t mask = umask(027);
    fs::remove(dir / "map.txt");
    EXPECT_EQ(writeMap((dir / "map.txt").string()), "");
    umask(mask);
    EXPECT_EQ(modeOf(dir / "map.txt"), 0640u);
}

// Files of the names an earlier version wrote through are nobody's business but their owner's.
TEST_F(MapFile, FilesAndLinksBesideMapTxtAreLeftAlone) {
    loadPicture(square);
    scratch::writeFile(dir / "victim", "not a map\n");
    // A save that opened this name for writing would follow the link and overwrite `victim`.
    fs::create_symlink(dir / "victim", dir / "map.txt.tmp");
    scratch::writeFile(dir / ".map.txt.XXXXXX", "the user's own file\n");
    EXPECT_EQ(writeMap((dir / "map.txt").string()), "");
    EXPECT_EQ(scratch::readFile(dir / "victim"), "not a map\n");
    EXPECT_EQ(scratch::readFile(dir / ".map.txt.XXXXXX"), "the user's own file\n");
    EXPECT_EQ(scratch::readFile(dir / "map.txt"), "1 1 \n1 1 \n");
    EXPECT_EQ(namesIn(dir),
              (std::set<std::string>{".map.txt.XXXXXX", "map.txt", "map.txt.tmp", "victim"}));
}

struct FailureCase {
    const char* name;
    // Prepares the directory; returns the path to write to.
    fs::path (*prepare)(const fs::path& dir);
    // A string of its own, since the buffer strerror returns may be overwritten by its next call.
    std::string reason;
    bool asUser; // run as "nobody", for whom permission bits hold
};

const FailureCase failureCases[] = {
    {"folder does not exist", [](const fs::path& dir) { return dir / "missing" / "map.txt"; },
     std::strerror(ENOENT), false},
    {"map.txt is a folder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "map.txt");
         // With a file in it the folder is not empty, and the test reads `keep` again after the
         // failed save.
         scratch::writeFile(dir / "map.txt" / "keep", "kept");
         return dir / "map.txt";
     },
     std::strerror(EISDIR), false},
    {"map.txt is a FIFO",
     [](const fs::path& dir) {
         // Opening a FIFO for writing normally blocks until a reader comes, and none does here.
         mkfifo((dir / "map.txt").c_str(), 0666);
         return dir / "map.txt";
     },
     texts::notAFile, false},
    {"map.txt is a loop of links",
     [](const fs::path& dir) {
         fs::create_symlink("other", dir / "map.txt");
         fs::create_symlink("map.txt", dir / "other");
         return dir / "map.txt";
     },
     std::strerror(ELOOP), false},
    {"map.txt is read-only for its user",
     [](const fs::path& dir) {
         scratch::writeFile(dir / "map.txt", "earlier map\n");
         chmod((dir / "map.txt").c_str(), 0444);
         giveToNobody(dir / "map.txt");
         // The folder is handed over too, so that the refusal comes from the file's 0444 and not
         // from the folder.
         giveToNobody(dir);
         return dir / "map.txt";
     },
     std::strerror(EACCES), true},
    // Written in place, as another user's file is, it could not be put back after a failed write.
    {"another user's map.txt that may be written but not read",
     [](const fs::path& dir) {
         scratch::writeFile(dir / "map.txt", "earlier map\n");
         // 0602 lets others write but not read. Only the folder is given away below; the file
         // keeps its owner.
         chmod((dir / "map.txt").c_str(), 0602);
         giveToNobody(dir);
         return dir / "map.txt";
     },
     std::string(texts::cannotKeep) + std::strerror(EACCES), true},
    {"a new map.txt in a folder that may not be written",
     [](const fs::path& dir) {
         // This is 0755: others may list and enter the folder but create nothing in it.
         fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
         return dir / "map.txt";
     },
     std::strerror(EACCES), true},
};

TEST_F(MapFile, FailureGivesAReasonAndKeepsTheEarlierFile) {
    loadPicture(square);
    for (const FailureCase& c : failureCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path path = c.prepare(dir);
        // symlink_status looks at the path itself, where following the loop of links would throw.
        // Only a regular file is read, as reading the FIFO could block.
        const bool hadFile = fs::is_regular_file(fs::symlink_status(path));
        const std::string before = hadFile ? scratch::readFile(path) : "";
        const mode_t modeBefore = hadFile ? modeOf(path) : 0;
        const std::set<std::string> namesBefore = namesIn(dir);

        EXPECT_EQ(inChild([&] { return writeMap(path.string()); }, c.asUser), c.reason);
        if (hadFile) {
            EXPECT_EQ(scratch::readFile(path), before);
            EXPECT_EQ(modeOf(path), modeBefore);
        }
        std::error_code error;
        // The error_code form answers false for the loop of links instead of throwing.
        if (fs::is_directory(path, error)) {
            EXPECT_EQ(scratch::readFile(path / "keep"), "kept");
        }
        EXPECT_EQ(namesIn(dir), namesBefore) << "nothing is left behind";
    }
}

// A write that fails half way, here at the process's file size limit, leaves no half map.
TEST_F(MapFile, AWriteCutShortLeavesTheEarlierFileAndNoTemporary) {
    MAPSIZE = 200; // 80 kB of map against a 16 kB limit
    initMap();
    const fs::path file = dir / "map.txt";
    scratch::writeFile(file, "earlier map\n");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    small.rlim_cur = 16384;
    // SIGXFSZ ends the process by default; ignored, it lets the write fail with EFBIG. Rows are
    // 401 bytes, so the limit falls within the 41st.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string reason = writeMap(file.string());
    // Lifted before the checks, because the limit holds for every file the process writes.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_EQ(scratch::readFile(file), "earlier map\n");
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"map.txt"});
}

// Two sessions saving different maps into one folder again and again: map.txt is always one
// of the two maps, whole, whether it is replaced by each save or, having a second name,
// written in place, where a save that finds the other one writing says so and leaves it be.
TEST_F(MapFile, ConcurrentSavesLeaveOneWholeMap) {
    const fs::path file = dir / "map.txt";
    const auto pictureOf = [](char live) { return Picture(300, std::string(300, live)); };
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "a map.txt with a second name" : "a plain map.txt");
        fs::remove_all(dir);
        fs::create_directory(dir);
        std::set<std::string> names{"map.txt"};
        if (secondName) {
            scratch::writeFile(file, "earlier map\n");
            fs::create_hard_link(file, dir / "other.txt");
            names.insert("other.txt");
        }
        std::vector<pid_t> sessions;
        for (const char live : {'O', '.'}) {
            const pid_t pid = fork();
            if (pid == 0) {
                loadPicture(pictureOf(live));
                for (int i = 0; i < 30; ++i)
                    if (const std::string reason = writeMap(file.string());
                        !reason.empty() && (!secondName || reason != texts::heldByAnother))
                        _exit(1);
                _exit(0);
            }
            sessions.push_back(pid);
        }
        const auto end = std::chrono::steady_clock::now() + childPatience;
        for (const pid_t pid : sessions) {
            const int status = waitForChild(pid, end);
            EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "every save succeeded";
        }
        const std::string saved = scratch::readFile(file);
        EXPECT_TRUE(saved == mapFileOf(pictureOf('O')) || saved == mapFileOf(pictureOf('.')))
            << saved.size() << " bytes";
        EXPECT_EQ(namesIn(dir), names);
    }
}

} // namespace
