// Saving a whole file as a careful editor does. A new file renamed over the old one is the
// same file only when the old one is a regular file of the user's own with one name and no
// ACL or other extended attribute, in a folder where the user may make files: then the new
// contents go to a file that has no name until it is whole (O_TMPFILE), so a failure or a kill
// leaves the old file and nothing beside it. Any other file (a link, another owner's file, one
// with more names or with attributes, one in a folder the user may not write) is written in
// place through the kernel's own open, which applies its protections against planted links and
// keeps everything the user set on the file; its old contents are kept first, so that a failed
// write can put them back.
#include "safe_save.h"

#include "texts.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

std::string lastError() {
    return std::strerror(errno);
}

// A file descriptor, closed when it goes out of scope.
struct Descriptor {
    int fd;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
};

// Writes all of `bytes` at `offset`, counting in `done` what it wrote; false, with errno set,
// when the file takes no more.
bool writeAt(int fd, std::string_view bytes, off_t offset, size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            done += static_cast<size_t>(n);
    }
    return true;
}

bool writeAt(int fd, std::string_view bytes, off_t offset) {
    size_t done = 0;
    return writeAt(fd, bytes, offset, done);
}

// Reads the first `size` bytes of the file; nothing, with errno set, when they cannot be read.
std::optional<std::string> readStart(int fd, size_t size) {
    std::string bytes(size, '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break; // the file was shorter than it said: keep what it holds
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ACLs are extended attributes too. A file system without them has none to lose; a file whose
// attributes cannot be listed is taken to have some.
bool hasAttributes(int fd) {
    const ssize_t size = flistxattr(fd, nullptr, 0);
    return size < 0 ? errno != ENOTSUP : size > 0;
}

// Whether a new file renamed over `old` keeps all it has: its owner, its only name, and no
// attributes that the new file would lack.
bool newFileWouldKeepAll(int fd, const struct stat& old) {
    return old.st_uid == geteuid() && old.st_nlink == 1 && !hasAttributes(fd);
}

// Opens an existing `name` as it is, not through a link, without cutting it short: for reading
// where the user may, else for writing. O_NONBLOCK, so that a FIFO cannot hold the save.
int openAsItIs(int folder, const std::string& name) {
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = openat(folder, name.c_str(), flags | O_RDONLY);
    return fd >= 0 || errno != EACCES ? fd : openat(folder, name.c_str(), flags | O_WRONLY);
}

// Whether `name` still holds a file that a new one may replace whole. Another save may have
// replaced it meanwhile by a file of the same kind; nobody may have put there what a rename
// would lose.
bool stillReplaceable(int folder, const std::string& name) {
    const Descriptor file(openAsItIs(folder, name));
    if (file.fd < 0)
        return errno == ENOENT;
    struct stat status {};
    return fstat(file.fd, &status) == 0 && S_ISREG(status.st_mode) &&
           newFileWouldKeepAll(file.fd, status);
}

// Errors that mean the user may not make a file in the folder, where writing in place may
// still be allowed.
bool folderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The outcome of one attempt: the reason it failed (empty when the file is saved), or nothing
// when the folder changed under it and it must look again.
using Attempt = std::optional<std::string>;

// A file being made in the folder: unnamed until it is linked in, or, where the file system
// cannot make unnamed files, under a hidden name of its own.
struct NewFile {
    Descriptor file{-1};
    std::string hiddenName;
};

// A name no other file has: "." and `name`, then a dot and six random characters.
std::string hiddenNameFor(const std::string& name) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string hidden = "." + name + ".";
    for (int i = 0; i < 6; ++i)
        hidden += letters[pick(random)];
    return hidden;
}

// Makes the new file with `mode` (less the umask, as a plain open would), unnamed when asked
// and where the file system can. false, with errno set, when the folder takes none.
bool makeNewFile(int folder, const std::string& name, mode_t mode, bool unnamed, NewFile& made) {
    if (unnamed) {
        made.file.fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (made.file.fd >= 0 || folderRefusesNewFiles(errno))
            return made.file.fd >= 0;
    }
    // O_CREAT | O_EXCL: never through a link, never a file that someone else is writing.
    constexpr int mostTries = 100;
    for (int tries = 0; made.file.fd < 0 && tries < mostTries; ++tries) {
        made.hiddenName = hiddenNameFor(name);
        made.file.fd = openat(folder, made.hiddenName.c_str(),
                              O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
        if (made.file.fd < 0 && errno != EEXIST)
            break;
    }
    if (made.file.fd < 0)
        made.hiddenName.clear();
    return made.file.fd >= 0;
}

// Removes a named new file that will not be used.
void discard(int folder, NewFile& made) {
    if (!made.hiddenName.empty())
        unlinkat(folder, made.hiddenName.c_str(), 0);
    made.hiddenName.clear();
}

// Gives the unnamed file `name`. Linking by the descriptor itself needs no /proc, where the
// kernel allows it; /proc's link to the descriptor works on older kernels too.
bool linkUnnamed(int fd, int folder, const std::string& name) {
    if (linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives the whole unnamed file a hidden name of its own, so it can be renamed over the old one.
// The hidden name lasts only from this link to the rename that follows it.
bool nameUnnamed(int folder, const std::string& name, NewFile& made) {
    constexpr int mostTries = 100;
    for (int tries = 0; tries < mostTries; ++tries) {
        const std::string hidden = hiddenNameFor(name);
        if (linkUnnamed(made.file.fd, folder, hidden)) {
            made.hiddenName = hidden;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A new `name` where there was none. The new file appears whole or not at all. A system that
// makes unnamed files but cannot link them in (no /proc, an older kernel) gets a named one.
Attempt saveNew(int folder, const std::string& name, std::string_view contents,
                bool unnamed = true) {
    NewFile made;
    if (!makeNewFile(folder, name, 0666, unnamed, made))
        return lastError();
    if (!writeAt(made.file.fd, contents, 0)) {
        const std::string reason = lastError();
        discard(folder, made);
        return reason;
    }
    if (made.hiddenName.empty()) {
        if (linkUnnamed(made.file.fd, folder, name))
            return "";
        // Someone else made it meanwhile: it is an existing file now.
        return errno == EEXIST ? Attempt() : saveNew(folder, name, contents, false);
    }
    if (renameat(folder, made.hiddenName.c_str(), folder, name.c_str()) == 0)
        return "";
    const std::string reason = lastError();
    discard(folder, made);
    return reason;
}

// Makes the new file the old one's twin but for its contents: its group and mode, and no
// attributes (a folder's default ACL would give it some). false when it cannot be.
bool matchOld(int fd, const struct stat& old) {
    struct stat made {};
    if (fstat(fd, &made) != 0 || hasAttributes(fd))
        return false;
    if (made.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    // The kernel quietly drops a set-group-ID bit its owner may not set: compare what it made.
    return fchmod(fd, old.st_mode & 07777) == 0 && fstat(fd, &made) == 0 &&
           made.st_mode == old.st_mode && made.st_gid == old.st_gid;
}

// Replaces the old file `old`, known in the folder as `name`, by a whole new one, named as
// saveNew names it. Nothing when the new file cannot be made its twin (the caller writes in
// place); an empty attempt when `name` changed meanwhile.
std::optional<Attempt> replaceWhole(int folder, const std::string& name, const struct stat& old,
                                    std::string_view contents, bool unnamed = true) {
    NewFile made;
    if (!makeNewFile(folder, name, 0600, unnamed, made)) {
        if (folderRefusesNewFiles(errno))
            return std::nullopt;
        return Attempt(lastError());
    }
    if (!matchOld(made.file.fd, old)) {
        discard(folder, made);
        return std::nullopt;
    }
    if (!writeAt(made.file.fd, contents, 0)) {
        const std::string reason = lastError();
        discard(folder, made);
        return Attempt(reason);
    }
    if (made.hiddenName.empty() && !nameUnnamed(folder, name, made))
        return replaceWhole(folder, name, old, contents, false);
    if (!stillReplaceable(folder, name)) {
        discard(folder, made);
        return Attempt();
    }
    // Renaming is atomic: `name` holds either its earlier content or the whole new one, even
    // when two sessions save at once.
    if (renameat(folder, made.hiddenName.c_str(), folder, name.c_str()) == 0)
        return Attempt("");
    const std::string reason = lastError();
    discard(folder, made);
    return Attempt(reason);
}

// Holds the file's lock, so that two sessions writing in place take turns. A lock that some
// other program keeps is waited for a while only: the game waits for the save.
bool lockForWriting(int fd) {
    constexpr auto patience = std::chrono::seconds(2);
    const auto end = std::chrono::steady_clock::now() + patience;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true; // a file system without locks: nothing to take turns with
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Puts back the kept bytes that the new contents overwrote, and the size the file had. Those
// bytes were in the file a moment ago, so putting them back asks the disk for no more room.
void restore(int fd, std::string_view earlier, size_t overwritten, off_t size) {
    (void)writeAt(fd, earlier.substr(0, overwritten), 0);
    (void)!ftruncate(fd, size);
    (void)fdatasync(fd);
}

// Writes `contents` over the file open as `fd`. Only the bytes the new contents cover are
// overwritten before the file is cut to its new length, so those are all that must be kept.
std::string writeInPlace(int fd, std::string_view contents) {
    if (!lockForWriting(fd))
        return lastError();
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return lastError();
    const std::optional<std::string> earlier =
        readStart(fd, std::min(static_cast<size_t>(status.st_size), contents.size()));
    if (!earlier)
        return lastError();
    const auto newSize = static_cast<off_t>(contents.size());
    size_t written = 0;
    // Syncing reports the write-back errors (a full disk on a network file system) while the
    // earlier contents can still be put back.
    if (!writeAt(fd, contents, 0, written) ||
        (newSize < status.st_size && ftruncate(fd, newSize) != 0) || fdatasync(fd) != 0) {
        const std::string reason = lastError();
        restore(fd, *earlier, written, status.st_size);
        return reason;
    }
    return "";
}

// The file that the name leads to, through any links, as a plain open finds it, refused when
// it is not a file the map may be written into. An empty reason when it may be opened.
std::string refuseNonFile(int folder, const std::string& name) {
    struct stat found {};
    if (fstatat(folder, name.c_str(), &found, 0) != 0)
        return errno == ENOENT ? "" : lastError(); // a link to a file not made yet is made
    if (S_ISDIR(found.st_mode))
        return std::strerror(EISDIR);
    return S_ISREG(found.st_mode) ? "" : texts::notAFile;
}

// Saves over an existing name `entry`, a regular file or a link.
Attempt saveExisting(int folder, const std::string& name, const struct stat& entry,
                     std::string_view contents) {
    if (std::string reason = refuseNonFile(folder, name); !reason.empty())
        return reason;
    // As a plain open for writing would open it, without cutting it short yet; O_NONBLOCK so
    // that a FIFO put there meanwhile cannot hold the save.
    constexpr int flags = O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    bool readable = true;
    Descriptor file(openat(folder, name.c_str(), flags | O_RDWR, 0666));
    if (file.fd < 0 && errno == EACCES) {
        readable = false;
        file.fd = openat(folder, name.c_str(), flags | O_WRONLY, 0666);
    }
    if (file.fd < 0)
        return lastError();
    struct stat opened {};
    if (fstat(file.fd, &opened) != 0)
        return lastError();
    if (!S_ISREG(opened.st_mode))
        return texts::notAFile;
    if (S_ISREG(entry.st_mode) && !sameFile(entry, opened))
        return Attempt(); // replaced since it was looked at
    if (S_ISREG(entry.st_mode) && newFileWouldKeepAll(file.fd, opened))
        if (std::optional<Attempt> replaced = replaceWhole(folder, name, opened, contents))
            return *replaced;
    if (!readable)
        return texts::cannotKeep + std::string(std::strerror(EACCES));
    return writeInPlace(file.fd, contents);
}

Attempt saveOnce(int folder, const std::string& name, std::string_view contents) {
    struct stat entry {};
    if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
        return saveExisting(folder, name, entry, contents);
    return errno == ENOENT ? saveNew(folder, name, contents) : Attempt(lastError());
}

} // namespace

std::string saveSafely(const std::string& path, std::string_view contents) {
    const std::filesystem::path place(path);
    const std::string folderPath = place.has_parent_path() ? place.parent_path().string() : ".";
    // Every step names the file from its folder, so the folder cannot change under the save.
    const Descriptor folder(open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return lastError();
    const std::string name = place.filename().string();
    // Another save that makes or replaces the file between a look and a step sends it round
    // again; it cannot do so for ever.
    constexpr int mostAttempts = 10;
    for (int attempt = 0; attempt < mostAttempts; ++attempt)
        if (const Attempt outcome = saveOnce(folder.fd, name, contents))
            return *outcome;
    return std::strerror(EAGAIN);
}
