// What a save keeps of the map.txt a user set up, as that user (the unprivileged "nobody"; the
// tests run as root): its ACL, its extended attributes, its other names, its owner, a folder
// the user may not write; a link planted in a sticky folder by another user, which the save
// follows no further than a plain open would; and a save killed half way, which leaves the
// earlier file whole and nothing beside it.
#include "picture.h"
#include "save_checks.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;

namespace {

class SafeSave : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = scratch::makeDir("torus-save");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

// What `command` printed on standard output; nothing when it did not run to a good end.
std::optional<std::string> outputOf(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[256];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

std::string aclOf(const fs::path& file) {
    return outputOf("getfacl --omit-header '" + file.string() + "' 2>/dev/null").value_or("none");
}

std::string attributeOf(const fs::path& file, const char* name) {
    char value[64];
    const ssize_t n = getxattr(file.c_str(), name, value, sizeof value);
    return n < 0 ? std::strerror(errno) : std::string(value, static_cast<size_t>(n));
}

// The map the user saves over an earlier one that is longer, so that a file written in place
// is seen to be cut to the new map's length.
Picture newMap() {
    Picture p(200, std::string(200, '.'));
    p[0] = std::string(200, 'O');
    p[199][199] = 'O';
    return p;
}
const std::string earlierMap = mapFileOf(Picture(300, std::string(300, 'O')));

// Well below either map, so that a write cut short there overwrote part of the earlier map.
constexpr rlim_t smallFileLimit = 16384;

// Saves the map as "nobody", with files limited to `limit` bytes when it is not 0.
std::string saveAsNobody(const fs::path& file, rlim_t limit) {
    return inChild(
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit small{limit, limit};
            if (limit != 0 && setrlimit(RLIMIT_FSIZE, &small) != 0)
                return std::string("no file size limit");
            loadPicture(newMap());
            return writeMap(file.string());
        },
        true);
}

struct KeptCase {
    const char* name;
    // Sets up map.txt, holding the earlier map, in `dir`; the reason it cannot here, or "".
    std::string (*prepare)(const fs::path& dir);
    // Checks, after the save, what the user had set beyond the file's contents.
    void (*kept)(const fs::path& dir);
    // Whether the file is written in place; else a new file, given all the old one had, is
    // renamed over it.
    bool inPlace;
};

const KeptCase keptCases[] = {
    {"an ACL giving another user write access, with its mask",
     [](const fs::path& dir) -> std::string {
         const fs::path file = dir / "map.txt";
         chmod(file.c_str(), 0640);
         if (!outputOf("setfacl -m u:daemon:rw '" + file.string() + "' 2>&1"))
             return "setfacl cannot set an ACL here (is the acl package installed?)";
         return "";
     },
     [](const fs::path& dir) {
         // The mask follows the named entry (rw-) while the group keeps r--.
         EXPECT_EQ(aclOf(dir / "map.txt"), "user::rw-\n"
                                           "user:daemon:rw-\n"
                                           "group::r--\n"
                                           "mask::rw-\n"
                                           "other::---\n\n");
     },
     false},
    {"a user.* extended attribute",
     [](const fs::path& dir) -> std::string {
         if (setxattr((dir / "map.txt").c_str(), "user.origin", "mine", 4, 0) != 0)
             return std::string("no user.* attributes on this file system: ") +
                    std::strerror(errno);
         return "";
     },
     [](const fs::path& dir) { EXPECT_EQ(attributeOf(dir / "map.txt", "user.origin"), "mine"); },
     false},
    {"a second name (a hard link)",
     [](const fs::path& dir) -> std::string {
         fs::create_hard_link(dir / "map.txt", dir / "other.txt");
         return "";
     },
     [](const fs::path& dir) {
         EXPECT_TRUE(scratch::readFile(dir / "other.txt") == scratch::readFile(dir / "map.txt"));
         EXPECT_EQ(statusOf(dir / "other.txt").st_ino, statusOf(dir / "map.txt").st_ino);
         EXPECT_EQ(statusOf(dir / "map.txt").st_nlink, 2u);
     },
     true},
    {"another user's file that anyone may write (0666)",
     [](const fs::path& dir) -> std::string {
         chown((dir / "map.txt").c_str(), 0, 0);
         chmod((dir / "map.txt").c_str(), 0666);
         return "";
     },
     [](const fs::path& dir) {
         EXPECT_EQ(statusOf(dir / "map.txt").st_uid, 0u);
         EXPECT_EQ(modeOf(dir / "map.txt"), 0666u);
     },
     true},
    {"a folder the user may not write",
     [](const fs::path& dir) -> std::string {
         chown(dir.c_str(), 0, 0);
         chmod(dir.c_str(), 0755);
         return "";
     },
     [](const fs::path& dir) { EXPECT_EQ(statusOf(dir / "map.txt").st_uid, 65534u); }, true},
};

// Each of these keeps all that the user set on the file, written in place (the file stays the
// one the user set up) or replaced by a new file given all of it; a write cut short by the
// file size limit leaves or puts back the earlier map.
TEST_F(SafeSave, KeepsWhatTheUserSetOnTheFile) {
    std::string notHere;
    for (const KeptCase& c : keptCases) {
        for (const rlim_t limit : {rlim_t{0}, smallFileLimit}) {
            SCOPED_TRACE(std::string(c.name) + (limit != 0 ? ", write cut short" : ""));
            fs::remove_all(dir);
            fs::create_directory(dir);
            const fs::path file = dir / "map.txt";
            scratch::writeFile(file, earlierMap);
            giveToNobody(dir);
            giveToNobody(file);
            if (const std::string reason = c.prepare(dir); !reason.empty()) {
                notHere += std::string(c.name) + ": " + reason + "\n";
                break;
            }
            const struct stat before = statusOf(file);
            const std::set<std::string> names = namesIn(dir);

            const std::string reason = saveAsNobody(file, limit);
            EXPECT_EQ(reason, limit != 0 ? std::strerror(EFBIG) : "");
            const std::string saved = scratch::readFile(file);
            EXPECT_TRUE(saved == (limit != 0 ? earlierMap : mapFileOf(newMap())))
                << (limit != 0 ? "not the earlier map" : "not the new map") << ": " << saved.size()
                << " bytes";
            const struct stat after = statusOf(file);
            if (c.inPlace || limit != 0)
                EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";
            else
                EXPECT_NE(after.st_ino, before.st_ino) << "a new file, not written in place";
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(namesIn(dir), names) << "nothing is left beside it";
            c.kept(dir);
        }
    }
    if (!notHere.empty())
        GTEST_SKIP() << "cases that cannot be set up here:\n" << notHere;
}

// In a sticky folder anyone may write, as /tmp, another user plants a link named map.txt to
// a file of root's. Root's save then does what a plain open for writing does there: the kernel
// refuses to follow the link when fs.protected_symlinks is set, and the file the link names is
// never replaced by a new one.
TEST_F(SafeSave, ALinkPlantedInAStickyFolderGoesNoFurtherThanAPlainOpen) {
    const fs::path sticky = dir / "shared", victim = dir / "victim";
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    fs::create_directory(sticky);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    scratch::writeFile(victim, "root's own file\n");
    const fs::path link = sticky / "map.txt";
    ASSERT_EQ(
        inChild(
            [&] { return symlink(victim.c_str(), link.c_str()) == 0 ? "" : std::strerror(errno); },
            true),
        "");
    const ino_t victimFile = statusOf(victim).st_ino;
    // Without O_TRUNC the probe changes nothing, whatever it opens.
    const int probe = open(link.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    const std::string plainOpen = probe >= 0 ? "" : std::strerror(errno);
    if (probe >= 0)
        close(probe);

    loadPicture({"OO", "OO"});
    const std::string reason = writeMap(link.string());
    EXPECT_EQ(reason, plainOpen);
    if (outputOf("cat /proc/sys/fs/protected_symlinks") == "1\n") {
        EXPECT_EQ(reason, std::strerror(EACCES));
        EXPECT_EQ(scratch::readFile(victim), "root's own file\n");
    } else {
        RecordProperty("note", "fs.protected_symlinks is 0 here: a plain open follows the link");
    }
    EXPECT_EQ(statusOf(victim).st_ino, victimFile) << "the victim was replaced";
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(namesIn(sticky), std::set<std::string>{"map.txt"});
}

// Whether the process `pid` holds a file in `dir` other than `except`: the new map being
// written, whether or not it has a name.
bool holdsNewFileIn(pid_t pid, const fs::path& dir, const fs::path& except) {
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        const std::string name = target.string();
        if (!error && name.rfind(dir.string() + "/", 0) == 0 && target != except)
            return true;
    }
    return false;
}

// A session ended by a signal while it saves a large map (the terminal closing sends SIGHUP):
// map.txt is the earlier map or the whole new one, and no part of the new one is left.
TEST_F(SafeSave, ASaveKilledHalfWayLeavesNoPartOfItBehind) {
    const Picture large(3000, std::string(3000, 'O'));
    const fs::path file = dir / "map.txt";
    for (const int ending : {SIGKILL, SIGHUP}) {
        SCOPED_TRACE(strsignal(ending));
        fs::remove_all(dir);
        fs::create_directory(dir);
        scratch::writeFile(file, "earlier map\n");
        giveToNobody(dir);
        giveToNobody(file);
        const pid_t pid = fork();
        if (pid == 0) {
            if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                setresuid(65534, 65534, 65534) != 0)
                _exit(1);
            loadPicture(large);
            for (;;)
                (void)writeMap(file.string());
        }
        ASSERT_GT(pid, 0);
        const auto end = std::chrono::steady_clock::now() + childPatience;
        bool caught = false;
        while (!caught && std::chrono::steady_clock::now() < end)
            caught = holdsNewFileIn(pid, dir, file);
        kill(pid, ending);
        const int status = waitForChild(pid, end);
        EXPECT_TRUE(caught) << "the session was never seen writing its new map";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending) << status;
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"map.txt"});
        const std::string saved = scratch::readFile(file);
        EXPECT_TRUE(saved == "earlier map\n" || saved == mapFileOf(large))
            << saved.size() << " bytes";
    }
}

} // namespace
