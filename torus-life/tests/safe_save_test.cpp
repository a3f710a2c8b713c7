// What a save keeps of the map.txt a user set up, as that user (the unprivileged "nobody"; the
// tests run as root): its ACL, its extended attributes, its other names, its owner, a folder
// the user may not write; a link planted in a sticky folder by another user, which the save
// follows no further than a plain open would; and a save killed half way, which leaves the
// earlier file whole and nothing beside it.
#include "picture.h"
#include "safe_save.h"
#include "save_checks.h"
#include "scratch_files.h"
#include "syscall_faults.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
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
// One shorter than the new map, which a write cut short past its end must not leave longer.
const std::string shortEarlierMap = mapFileOf(Picture(40, std::string(40, 'O')));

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
        for (const auto& [limit, earlier] :
             {std::pair{rlim_t{0}, earlierMap}, std::pair{smallFileLimit, earlierMap},
              std::pair{smallFileLimit, shortEarlierMap}}) {
            SCOPED_TRACE(std::string(c.name) + (limit != 0 ? ", write cut short" : "") +
                         (earlier.size() < smallFileLimit ? ", over a shorter map" : ""));
            fs::remove_all(dir);
            fs::create_directory(dir);
            const fs::path file = dir / "map.txt";
            scratch::writeFile(file, earlier);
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
            EXPECT_TRUE(saved == (limit != 0 ? earlier : mapFileOf(newMap())))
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

// A save that finds map.txt locked by another program (`flock map.txt sleep 300`) says so at
// once and leaves the file as it was, where it would have written in place.
TEST_F(SafeSave, AFileLockedByAnotherProgramIsReportedAtOnce) {
    const fs::path file = dir / "map.txt";
    scratch::writeFile(file, earlierMap);
    fs::create_hard_link(file, dir / "other.txt");
    const int held = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const std::set<std::string> names = namesIn(dir);
    EXPECT_EQ(inChild(
                  [&] {
                      loadPicture(newMap());
                      return writeMap(file.string());
                  },
                  false),
              texts::heldByAnother);
    close(held);
    EXPECT_TRUE(scratch::readFile(file) == earlierMap);
    EXPECT_EQ(namesIn(dir), names);
}

// What the save's line adds for a file written in place: where the old map was kept while the
// new one was written, or why no copy of it could be made; a map.txt.old already there (which
// may be all that is left of a map a stopped save was writing) is never touched.
TEST_F(SafeSave, AFileWrittenInPlaceSaysWhereItsOldMapWasKept) {
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& dir);
        std::string remark;
    };
    const Case cases[] = {
        {"a second name", [](const fs::path&) {}, std::string(texts::keptOldIn) + "map.txt.old"},
        {"a folder the user may not write",
         [](const fs::path& folder) {
             chown(folder.c_str(), 0, 0);
             chmod(folder.c_str(), 0755);
         },
         std::string(texts::noCopyKept) + std::strerror(EACCES)},
        {"a map.txt.old already there",
         [](const fs::path& folder) {
             scratch::writeFile(folder / "map.txt.old", "kept by hand\n");
             giveToNobody(folder / "map.txt.old");
         },
         std::string(texts::noCopyKept) + "map.txt.old" + texts::alreadyThere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path file = dir / "map.txt";
        scratch::writeFile(file, earlierMap);
        fs::create_hard_link(file, dir / "other.txt");
        giveToNobody(dir);
        giveToNobody(file);
        c.prepare(dir);
        const std::set<std::string> names = namesIn(dir);
        std::string remark = "not set";
        EXPECT_EQ(inChild(
                      [&] {
                          loadPicture(newMap());
                          const std::string reason = writeMap(file.string(), &remark);
                          return reason.empty() ? remark : "failed: " + reason;
                      },
                      true),
                  c.remark);
        EXPECT_TRUE(scratch::readFile(dir / "other.txt") == mapFileOf(newMap()));
        EXPECT_EQ(namesIn(dir), names) << "the copy is removed once the new map is whole";
        if (fs::exists(dir / "map.txt.old")) {
            EXPECT_EQ(scratch::readFile(dir / "map.txt.old"), "kept by hand\n");
        }
    }
}

// Where the disk or the file system fails in a way no test folder can, the calls are refused
// in the saving process: a map is on the disk before the save says so, and where it is not the
// earlier map is whole, its tail too; a file system without unnamed files gets a hidden named
// one, which takes the name whole.
TEST_F(SafeSave, FailuresOfTheDiskLeaveTheEarlierMapWhole) {
    struct Case {
        const char* name;
        Refusal refusal;
        bool secondName; // written in place
        bool hadFile;
        std::string reason;
        bool newMapSaved;
    };
    const Refusal noSync{SYS_fdatasync, EIO}, noFolderSync{SYS_fsync, EIO},
        noUnnamed{SYS_openat, EOPNOTSUPP, 2, O_TMPFILE & ~O_DIRECTORY};
    const Case cases[] = {
        {"the new file cannot be synced", noSync, false, true, std::strerror(EIO), false},
        {"a new map.txt cannot be synced", noSync, false, false, std::strerror(EIO), false},
        {"the file written in place cannot be synced", noSync, true, true, std::strerror(EIO),
         false},
        {"the folder cannot be synced", noFolderSync, false, true, std::strerror(EIO), true},
        {"a new map.txt, the folder unsynced", noFolderSync, false, false, std::strerror(EIO),
         true},
        {"no unnamed files", noUnnamed, false, true, "", true},
        // Nothing to take turns with: written in place all the same.
        {"no locks, written in place", {SYS_flock, ENOLCK}, true, true, "", true},
        {"no unnamed files, a new map.txt", noUnnamed, false, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path file = dir / "map.txt";
        if (c.hadFile)
            scratch::writeFile(file, earlierMap);
        if (c.secondName)
            fs::create_hard_link(file, dir / "other.txt");
        const std::set<std::string> names = namesIn(dir);
        const std::string reason = inChild(
            [&] {
                loadPicture(newMap());
                if (!refuseCalls({c.refusal}))
                    return std::string("no seccomp");
                return writeMap(file.string());
            },
            false);
        if (reason == "no seccomp")
            GTEST_SKIP() << "this system cannot filter system calls";
        EXPECT_EQ(reason, c.reason);
        if (c.newMapSaved) {
            EXPECT_TRUE(scratch::readFile(file) == mapFileOf(newMap()));
        } else if (c.hadFile) {
            EXPECT_TRUE(scratch::readFile(file) == earlierMap)
                << "not the earlier map: " << fs::file_size(file) << " bytes";
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        std::set<std::string> expected = names;
        if (c.newMapSaved)
            expected.insert("map.txt");
        EXPECT_EQ(namesIn(dir), expected) << "nothing is left beside it";
    }
}

// A file written in place whose write fails after its old map was copied beside it: the old
// map is put back whole, from the copy once the file was cut to the new map's length, and the
// copy is removed; where even that fails the reason names the copy, which is left whole.
TEST_F(SafeSave, AFailedWriteInPlacePutsTheOldMapBackFromItsCopy) {
    // The syncs of an in-place save over a longer map, counted from 0: the copy's, the new
    // map's, then that of the file cut to its length; after a failure, that of the old map put
    // back.
    struct Case {
        const char* name;
        std::set<int> failing;
        std::string reason;
        bool copyLeft;
    };
    const Case cases[] = {
        {"the sync after the cut fails", {2}, std::strerror(EIO), false},
        {"the new map's sync and the putting back fail",
         {1, 2},
         std::string(std::strerror(EIO)) + texts::oldMapIn + "map.txt.old",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path file = dir / "map.txt";
        scratch::writeFile(file, earlierMap);
        fs::create_hard_link(file, dir / "other.txt");
        std::set<std::string> names = namesIn(dir);
        if (c.copyLeft)
            names.insert("map.txt.old");
        const std::string reason = inChild(
            [&] {
                loadPicture(newMap());
                const auto fail = [&](int count) { return c.failing.count(count) != 0 ? EIO : 0; };
                if (!answerCalls(SYS_fdatasync, fail))
                    return std::string("no seccomp");
                return writeMap(file.string());
            },
            false);
        if (reason == "no seccomp")
            GTEST_SKIP() << "this system cannot hold system calls";
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(scratch::readFile(file) == earlierMap)
            << "not the earlier map: " << fs::file_size(file) << " bytes";
        EXPECT_EQ(namesIn(dir), names);
        if (c.copyLeft) {
            EXPECT_TRUE(scratch::readFile(dir / "map.txt.old") == earlierMap);
        }
    }
}

// A new file gets only what its user may set: an attribute that only the administrator may
// set (trusted.*) keeps the file written in place, and one that the folder's default ACL would
// give the new file and the old one lacks is taken off it.
TEST_F(SafeSave, TheNewFileHasTheOldOnesAttributesAndNoOthers) {
    struct Case {
        const char* name;
        // Sets up map.txt in `folder`; the reason it cannot here, or "".
        std::string (*prepare)(const fs::path& folder);
        bool inPlace;
        void (*kept)(const fs::path& file);
    };
    const Case cases[] = {
        {"a trusted.* attribute",
         [](const fs::path& folder) -> std::string {
             if (setxattr((folder / "map.txt").c_str(), "trusted.origin", "root", 4, 0) != 0)
                 return std::string("no trusted.* attributes here: ") + std::strerror(errno);
             return "";
         },
         true,
         [](const fs::path& file) { EXPECT_EQ(attributeOf(file, "trusted.origin"), "root"); }},
        {"a folder's default ACL that map.txt lacks",
         [](const fs::path& folder) -> std::string {
             if (!outputOf("setfacl -d -m u:daemon:rw '" + folder.string() + "' 2>&1"))
                 return "setfacl cannot set a default ACL here";
             return "";
         },
         false,
         [](const fs::path& file) {
             EXPECT_EQ(aclOf(file), "user::rw-\ngroup::r--\nother::r--\n\n");
             EXPECT_EQ(modeOf(file), 0644u);
         }},
    };
    std::string notHere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path file = dir / "map.txt";
        scratch::writeFile(file, earlierMap);
        chmod(file.c_str(), 0644);
        if (const std::string reason = c.prepare(dir); !reason.empty()) {
            notHere += std::string(c.name) + ": " + reason + "\n";
            continue;
        }
        const ino_t before = statusOf(file).st_ino;
        loadPicture(newMap());
        EXPECT_EQ(writeMap(file.string()), "");
        EXPECT_TRUE(scratch::readFile(file) == mapFileOf(newMap()));
        EXPECT_EQ(statusOf(file).st_ino == before, c.inPlace);
        c.kept(file);
    }
    if (!notHere.empty())
        GTEST_SKIP() << "cases that cannot be set up here:\n" << notHere;
}

// A save under way, its whole new map under a hidden name and about to be renamed, when
// another save begins: the other one leaves that file alone, being held locked by the first.
TEST_F(SafeSave, ASaveUnderWayKeepsItsHiddenFileFromAnother) {
#ifdef SYS_renameat
    constexpr uint32_t renaming = SYS_renameat;
#else
    constexpr uint32_t renaming = SYS_renameat2;
#endif
    const fs::path file = dir / "map.txt";
    scratch::writeFile(file, earlierMap);
    const std::string reason = inChild(
        [&] {
            loadPicture(newMap());
            std::string other = "not run";
            bool hiddenKept = false;
            // The held call returns only once the other save is over, an order made by the
            // kernel that a thread checker cannot see: this flag shows it.
            std::atomic<bool> otherOver = false;
            const auto saveMeanwhile = [&](int count) {
                if (count == 0) {
                    other = saveSafely(file.string(), "1 \n");
                    for (const std::string& name : namesIn(dir))
                        hiddenKept = hiddenKept || name.starts_with(".map.txt.");
                    otherOver.store(true, std::memory_order_release);
                }
                return 0;
            };
            if (!answerCalls(renaming, saveMeanwhile))
                return std::string("no seccomp");
            const std::string first = writeMap(file.string());
            if (!otherOver.load(std::memory_order_acquire))
                return first + "|the other save had not ended";
            return first + "|" + other + "|" + (hiddenKept ? "kept" : "removed");
        },
        false);
    if (reason == "no seccomp")
        GTEST_SKIP() << "this system cannot hold system calls";
    EXPECT_EQ(reason, "||kept");
    EXPECT_TRUE(scratch::readFile(file) == mapFileOf(newMap()));
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"map.txt"});
}

// A name or an attribute that someone adds to map.txt while a new file is being made for it:
// the new file is not renamed over the old one, which would lose it; the map is saved into the
// file that has it.
TEST_F(SafeSave, WhatIsAddedToTheFileDuringASaveIsKept) {
    struct Case {
        const char* name;
        void (*add)(const fs::path& file);
        void (*kept)(const fs::path& file);
    };
    const Case cases[] = {
        {"a second name",
         [](const fs::path& file) {
             link(file.c_str(), (file.parent_path() / "other.txt").c_str());
         },
         [](const fs::path& file) {
             EXPECT_TRUE(scratch::readFile(file.parent_path() / "other.txt") ==
                         mapFileOf(newMap()));
         }},
        {"a user.* attribute",
         [](const fs::path& file) { setxattr(file.c_str(), "user.late", "yes", 3, 0); },
         [](const fs::path& file) { EXPECT_EQ(attributeOf(file, "user.late"), "yes"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path file = dir / "map.txt";
        scratch::writeFile(file, earlierMap);
        const std::string reason = inChild(
            [&] {
                loadPicture(newMap());
                // The new file's hidden name is linked in just before the last look at map.txt.
                const auto addFirst = [&](int count) {
                    if (count == 0)
                        c.add(file);
                    return 0;
                };
                if (!answerCalls(SYS_linkat, addFirst))
                    return std::string("no seccomp");
                return writeMap(file.string());
            },
            false);
        if (reason == "no seccomp")
            GTEST_SKIP() << "this system cannot hold system calls";
        EXPECT_EQ(reason, "");
        EXPECT_TRUE(scratch::readFile(file) == mapFileOf(newMap()));
        c.kept(file);
    }
}

// The hidden files that saves stopped between the hidden name and the rename left are removed by
// the next save; no other file is, however like one it looks.
TEST_F(SafeSave, TheNextSaveRemovesOnlyWhatStoppedSavesLeft) {
    const std::string aMap = mapFileOf(Picture(3, std::string(3, 'O')));
    struct Case {
        const char* name;
        const char* entry;
        void (*plant)(const fs::path& path, const std::string& map);
        bool removed;
    };
    const Case cases[] = {
        {"a whole map left by a stopped save", ".map.txt.a1B2c3",
         [](const fs::path& path, const std::string& map) { scratch::writeFile(path, map); }, true},
        {"another user's", ".map.txt.a1B2c3",
         [](const fs::path& path, const std::string& map) {
             scratch::writeFile(path, map);
             giveToNobody(path);
         },
         false},
        {"not a map", ".map.txt.a1B2c3",
         [](const fs::path& path, const std::string&) {
             scratch::writeFile(path, "0 1 0 \n1 1 1 \n0 0 1 \nx");
         },
         false},
        {"a name one letter short", ".map.txt.a1B2c",
         [](const fs::path& path, const std::string& map) { scratch::writeFile(path, map); },
         false},
        {"a name with a letter we do not use", ".map.txt.a1B2c-",
         [](const fs::path& path, const std::string& map) { scratch::writeFile(path, map); },
         false},
        {"a file with a second name", ".map.txt.a1B2c3",
         [](const fs::path& path, const std::string& map) {
             scratch::writeFile(path, map);
             fs::create_hard_link(path, path.parent_path() / "second");
         },
         false},
        {"a link to a map", ".map.txt.a1B2c3",
         [](const fs::path& path, const std::string& map) {
             scratch::writeFile(path.parent_path() / "target", map);
             fs::create_symlink("target", path);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path planted = dir / c.entry;
        c.plant(planted, aMap);
        std::set<std::string> names = namesIn(dir);
        names.insert("map.txt");
        if (c.removed)
            names.erase(c.entry);
        loadPicture({"OO", "OO"});
        EXPECT_EQ(writeMap((dir / "map.txt").string()), "");
        EXPECT_EQ(namesIn(dir), names);
    }
    // One that a save under way holds locked is that save's.
    fs::remove_all(dir);
    fs::create_directory(dir);
    scratch::writeFile(dir / ".map.txt.a1B2c3", aMap);
    const int held = open((dir / ".map.txt.a1B2c3").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(inChild([&] { return writeMap((dir / "map.txt").string()); }, false), "");
    close(held);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{".map.txt.a1B2c3", "map.txt"}));
}

// Sessions killed at random moments while they save a large map, by a seeded schedule, many
// times on each path: map.txt is always the whole earlier map or the whole new one, or the
// whole earlier map is in map.txt.old beside it; and the next save leaves nothing of theirs
// but that copy.
TEST_F(SafeSave, KillsAtAnyMomentOfASaveLeaveAWholeMap) {
    constexpr int kills = 60; // a fault of 1 kill in 20 escapes them 1 time in 20
    const Picture large(2400, std::string(2400, 'O'));
    const std::string earlier = mapFileOf(Picture(2300, std::string(2300, '.')));
    const std::string whole = mapFileOf(large);
    const fs::path file = dir / "map.txt";
    std::mt19937 schedule(27);
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "renamed");
        // How long one save takes here, for the schedule to spread its kills over.
        scratch::writeFile(file, earlier);
        if (inPlace)
            fs::create_hard_link(file, dir / "other.txt");
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(inChild(
                      [&] {
                          loadPicture(large);
                          return writeMap(file.string());
                      },
                      false),
                  "");
        const auto took = std::chrono::steady_clock::now() - start;
        std::uniform_int_distribution<long long> at(
            0, std::chrono::duration_cast<std::chrono::microseconds>(took).count());
        int mixed = 0, kept = 0;
        for (int kill = 0; kill < kills; ++kill) {
            fs::remove_all(dir);
            fs::create_directory(dir);
            scratch::writeFile(file, earlier);
            if (inPlace)
                fs::create_hard_link(file, dir / "other.txt");
            const long long delay = at(schedule);
            const pid_t pid = fork();
            if (pid == 0) {
                loadPicture(large);
                _exit(writeMap(file.string()).empty() ? 0 : 1);
            }
            ASSERT_GT(pid, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            ::kill(pid, SIGKILL);
            waitForChild(pid, std::chrono::steady_clock::now() + childPatience);
            const std::string saved = scratch::readFile(file);
            const bool backedUp = fs::exists(dir / "map.txt.old");
            if (saved != earlier && saved != whole) {
                ++mixed;
                EXPECT_TRUE(backedUp && scratch::readFile(dir / "map.txt.old") == earlier)
                    << "killed after " << delay << " µs: " << saved.size()
                    << " bytes in map.txt and no whole earlier map beside it";
            }
            kept += backedUp ? 1 : 0;
            EXPECT_EQ(inChild(
                          [&] {
                              loadPicture(large);
                              return writeMap(file.string());
                          },
                          false),
                      "");
            std::set<std::string> names{"map.txt"};
            if (inPlace)
                names.insert("other.txt");
            if (backedUp)
                names.insert("map.txt.old");
            EXPECT_EQ(namesIn(dir), names) << "killed after " << delay << " µs";
        }
        RecordProperty(inPlace ? "in_place_mixed_with_copy" : "renamed_mixed",
                       std::to_string(mixed) + " of " + std::to_string(kills) + ", " +
                           std::to_string(kept) + " copies left");
    }
}
} // namespace
