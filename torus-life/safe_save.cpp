// Saving a whole file as a careful editor does. Where a new file renamed over the old one is
// the same file in every respect (a regular file of the user's own with one name, in a folder
// where the user may make files; its ACL and user.* attributes carried over), the new contents
// go to a file that has no name until it is whole (O_TMPFILE) and on the disk, and then takes
// the name at once. Any other file (a link, another owner's file, one with more names or with
// attributes a new file cannot be given, one in a folder the user may not write) is written in
// place through the kernel's own open, which applies its protections against planted links and
// keeps everything the user set on the file; its old contents are first copied beside it, on
// the disk, so that whatever stops the write the old map is whole somewhere, and kept in
// memory, so that a failed write can put them back.
#include "safe_save.h"

#include "texts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
// when the file takes no more (EFBIG past the file size limit, SIGXFSZ being ignored).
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

// Puts the folder's entries on the disk: a name made, replaced or removed survives a power
// cut only then. A file system that keeps no such thing to sync answers EINVAL.
bool syncFolder(int folder) {
    const Descriptor listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.fd < 0)
        return errno == EACCES; // a folder the user may write but not read: nothing to ask
    return fsync(listing.fd) == 0 || errno == EINVAL;
}

// Extended attributes, ACLs among them, by name.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// One attribute's value; nothing, with errno set, when it cannot be read.
std::optional<std::string> attributeValue(int fd, const char* name) {
    for (;;) {
        const ssize_t size = fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t read = fgetxattr(fd, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<size_t>(read));
            return value;
        }
        if (errno != ERANGE) // ERANGE: it grew meanwhile
            return std::nullopt;
    }
}

// The attributes of the file open as `fd`, sorted by name; nothing when they cannot be read.
// A file system without them has none to lose.
std::optional<Attributes> attributesOf(int fd) {
    std::string names;
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(Attributes()) : std::nullopt;
        names.assign(static_cast<size_t>(size), '\0');
        const ssize_t listed = flistxattr(fd, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<size_t>(listed));
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    Attributes all;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        if (std::optional<std::string> value = attributeValue(fd, name))
            all.emplace_back(name, std::move(*value));
        else if (errno != ENODATA) // ENODATA: removed meanwhile
            return std::nullopt;
    }
    std::sort(all.begin(), all.end());
    return all;
}

// What a user may set on a file of their own, and so give a new file: its ACL and the user.*
// attributes. A new file keeps the others (security.*, trusted.*) only where it gets the same
// ones anyway.
bool userMaySet(const std::string& name) {
    return name.starts_with("user.") || name == "system.posix_acl_access";
}

// Whether a new file renamed over `old` can keep its owner and its only name.
bool newFileMayKeepAll(const struct stat& old) {
    return old.st_uid == geteuid() && old.st_nlink == 1;
}

// Opens an existing `name` as it is, not through a link, without cutting it short: for reading
// where the user may, else for writing. O_NONBLOCK, so that a FIFO cannot hold the save.
int openAsItIs(int folder, const std::string& name) {
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = openat(folder, name.c_str(), flags | O_RDONLY);
    return fd >= 0 || errno != EACCES ? fd : openat(folder, name.c_str(), flags | O_WRONLY);
}

// Whether `name` still holds a file that the new one may replace whole. Another save may have
// replaced it meanwhile by a file of the same kind; nobody may have put there what a rename
// would lose: a second name, or an attribute the new file was not given.
bool stillReplaceable(int folder, const std::string& name, const Attributes& given) {
    const Descriptor file(openAsItIs(folder, name));
    if (file.fd < 0)
        return errno == ENOENT;
    struct stat status {};
    return fstat(file.fd, &status) == 0 && S_ISREG(status.st_mode) && newFileMayKeepAll(status) &&
           attributesOf(file.fd) == given;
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
// cannot make unnamed files, under a hidden name of its own. It is locked from the start, so
// that another save can tell a hidden file of a save under way from one a stopped save left.
struct NewFile {
    Descriptor file{-1};
    std::string hiddenName;
};

constexpr char hiddenLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t hiddenTail = 6;

// A name no other file has: "." and `name`, then a dot and six random letters or digits.
std::string hiddenNameFor(const std::string& name) {
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof hiddenLetters - 2);
    std::string hidden = "." + name + ".";
    for (size_t i = 0; i < hiddenTail; ++i)
        hidden += hiddenLetters[pick(random)];
    return hidden;
}

bool isHiddenNameFor(const std::string& entry, const std::string& name) {
    const std::string start = "." + name + ".";
    return entry.size() == start.size() + hiddenTail && entry.starts_with(start) &&
           entry.find_first_not_of(hiddenLetters, start.size()) == std::string::npos;
}

// Whether the bytes are a whole map as writeMap lays it out: k lines of k "0 " or "1 " values,
// checked on its size and first line. A file of another program's that happens to have a
// hidden name of ours is not one.
bool looksLikeAMap(int fd, off_t size) {
    // 2 k² + k bytes in all.
    const auto k = static_cast<off_t>((std::sqrt(8.0 * static_cast<double>(size) + 1) - 1) / 4);
    if (k == 0 || 2 * k * k + k != size)
        return false;
    const std::optional<std::string> line = readStart(fd, static_cast<size_t>(2 * k + 1));
    if (!line || line->size() != static_cast<size_t>(2 * k + 1) || line->back() != '\n')
        return false;
    for (size_t at = 0; at + 1 < line->size(); at += 2)
        if (((*line)[at] != '0' && (*line)[at] != '1') || (*line)[at + 1] != ' ')
            return false;
    return true;
}

// Removes the hidden files that stopped saves (a kill between the hidden name's link and the
// rename) left beside `name`: only a regular file of the user's own with one name, a hidden
// name of ours and a whole map in it, that no save under way holds locked.
void removeLeftovers(int folder, const std::string& name) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string found = entry->d_name;
        if (!isHiddenNameFor(found, name))
            continue;
        const Descriptor file(
            openat(folder, found.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {
        }, still{};
        if (file.fd >= 0 && fstat(file.fd, &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid() && status.st_nlink == 1 &&
            looksLikeAMap(file.fd, status.st_size) && flock(file.fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folder, found.c_str(), &still, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(status, still))
            unlinkat(folder, found.c_str(), 0);
    }
    closedir(entries);
}

// Makes the new file with `mode` (less the umask, as a plain open would), unnamed when asked
// and where the file system can, and locks it. false, with errno set, when the folder takes
// none.
bool makeNewFile(int folder, const std::string& name, mode_t mode, bool unnamed, NewFile& made) {
    if (unnamed) {
        made.file.fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (made.file.fd < 0 && folderRefusesNewFiles(errno))
            return false;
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
    if (made.file.fd < 0) {
        made.hiddenName.clear();
        return false;
    }
    // Empty until here, so no clean-up can hold it: a clean-up locks only a whole map.
    (void)flock(made.file.fd, LOCK_EX | LOCK_NB);
    return true;
}

// Removes a named new file that will not be used.
void discard(int folder, NewFile& made) {
    if (!made.hiddenName.empty())
        unlinkat(folder, made.hiddenName.c_str(), 0);
    made.hiddenName.clear();
}

// Writes the whole contents into the new file and on to the disk.
bool fill(const NewFile& made, std::string_view contents) {
    return writeAt(made.file.fd, contents, 0) && fdatasync(made.file.fd) == 0;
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

// The new file, named, takes `name`, and the folder is synced.
std::string takeName(int folder, const std::string& name, NewFile& made) {
    if (renameat(folder, made.hiddenName.c_str(), folder, name.c_str()) != 0) {
        const std::string reason = lastError();
        discard(folder, made);
        return reason;
    }
    made.hiddenName.clear();
    return syncFolder(folder) ? "" : lastError();
}

// A new `name` where there was none. The new file appears whole or not at all. A system that
// makes unnamed files but cannot link them in (no /proc, an older kernel) gets a named one.
Attempt saveNew(int folder, const std::string& name, std::string_view contents,
                bool unnamed = true) {
    NewFile made;
    if (!makeNewFile(folder, name, 0666, unnamed, made))
        return lastError();
    if (!fill(made, contents)) {
        const std::string reason = lastError();
        discard(folder, made);
        return reason;
    }
    if (!made.hiddenName.empty())
        return takeName(folder, name, made);
    if (linkUnnamed(made.file.fd, folder, name))
        return syncFolder(folder) ? "" : lastError();
    // Someone else made it meanwhile: it is an existing file now.
    return errno == EEXIST ? Attempt() : saveNew(folder, name, contents, false);
}

// Gives the new file the attributes `wanted` and no others (a folder's default ACL gives it
// some); false when it cannot have them all.
bool giveAttributes(int fd, const Attributes& wanted) {
    const std::optional<Attributes> had = attributesOf(fd);
    if (!had)
        return false;
    for (const auto& [name, value] : *had)
        if (userMaySet(name) && std::none_of(wanted.begin(), wanted.end(),
                                             [&](const auto& w) { return w.first == name; }))
            if (fremovexattr(fd, name.c_str()) != 0)
                return false;
    for (const auto& [name, value] : wanted)
        if (userMaySet(name) && fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}

// Makes the new file the old one's twin but for its contents: its group, mode and attributes.
// false when it cannot be.
bool matchOld(int fd, const struct stat& old, const Attributes& attributes) {
    struct stat made {};
    if (fstat(fd, &made) != 0)
        return false;
    if (made.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    // The ACL sets the group's bits from its mask, and the mode the mask from the group's bits:
    // the old file's agree, so setting both in this order leaves each as it was.
    if (!giveAttributes(fd, attributes) || fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    // The kernel quietly drops a set-group-ID bit its owner may not set: compare what it made.
    return fstat(fd, &made) == 0 && made.st_mode == old.st_mode && made.st_gid == old.st_gid &&
           attributesOf(fd) == attributes;
}

// Replaces the old file `old`, known in the folder as `name` and with `attributes`, by a whole
// new one, named as saveNew names it. Nothing when the new file cannot be made its twin (the
// caller writes in place); an empty attempt when `name` changed meanwhile.
std::optional<Attempt> replaceWhole(int folder, const std::string& name, const struct stat& old,
                                    const Attributes& attributes, std::string_view contents,
                                    bool unnamed = true) {
    NewFile made;
    if (!makeNewFile(folder, name, 0600, unnamed, made)) {
        if (folderRefusesNewFiles(errno))
            return std::nullopt;
        return Attempt(lastError());
    }
    if (!matchOld(made.file.fd, old, attributes)) {
        discard(folder, made);
        return std::nullopt;
    }
    if (!fill(made, contents)) {
        const std::string reason = lastError();
        discard(folder, made);
        return Attempt(reason);
    }
    if (made.hiddenName.empty() && !nameUnnamed(folder, name, made))
        return replaceWhole(folder, name, old, attributes, contents, false);
    if (!stillReplaceable(folder, name, attributes)) {
        discard(folder, made);
        return Attempt();
    }
    // Renaming is atomic: `name` holds either its earlier content or the whole new one, even
    // when two sessions save at once.
    return takeName(folder, name, made);
}

// Takes the file's lock, so that two sessions writing in place take turns; false when another
// program holds it. Tried once: the game waits for the save.
bool lockForWriting(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return errno != EWOULDBLOCK; // a file system without locks: nothing to take turns with
    return true;
}

// Copies the first `size` bytes of `from` to the start of `to`, a slice at a time, so that a
// file of any size needs no room in memory. false, with errno set, when one cannot be read or
// written.
bool copyStart(int from, int to, off_t size) {
    constexpr size_t slice = size_t{1} << 20;
    std::string bytes(slice, '\0');
    for (off_t at = 0; at < size;) {
        const ssize_t n =
            pread(from, bytes.data(), static_cast<size_t>(std::min<off_t>(size - at, slice)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO; // cut short by someone else
        if (n <= 0)
            return false;
        if (!writeAt(to, std::string_view(bytes.data(), static_cast<size_t>(n)), at))
            return false;
        at += n;
    }
    return true;
}

// The copy of the old contents, beside the file and on the disk, that an in-place write keeps
// while it writes: its name, or, with no name, the reason no copy could be made.
struct Backup {
    std::string name;
    std::string missing;
};

Backup keepBackup(int folder, const std::string& name, int fd, off_t size) {
    Backup backup{name + texts::backupSuffix, ""};
    const Descriptor copy(openat(folder, backup.name.c_str(),
                                 O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copy.fd < 0) {
        // One that is there already may be the only whole copy of a map a stopped save left.
        backup.missing = errno == EEXIST ? backup.name + texts::alreadyThere : lastError();
        backup.name.clear();
        return backup;
    }
    if (!copyStart(fd, copy.fd, size) || fdatasync(copy.fd) != 0 || !syncFolder(folder)) {
        backup.missing = lastError();
        unlinkat(folder, backup.name.c_str(), 0);
        backup.name.clear();
    }
    return backup;
}

// Puts back the kept bytes that the new contents overwrote, and the size the file had. Those
// bytes were in the file a moment ago, so putting them back asks the disk for no more room.
bool restore(int fd, std::string_view earlier, size_t overwritten, off_t size) {
    return writeAt(fd, earlier.substr(0, overwritten), 0) && ftruncate(fd, size) == 0 &&
           fdatasync(fd) == 0;
}

// Puts back the whole old contents from the backup, once the file was cut to the new length.
bool restoreFromBackup(int folder, const Backup& backup, int fd, off_t size) {
    const Descriptor copy(openat(folder, backup.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return copy.fd >= 0 && copyStart(copy.fd, fd, size) && ftruncate(fd, size) == 0 &&
           fdatasync(fd) == 0;
}

// Writes `contents` over the file open as `fd`, known in the folder as `name`, and says in
// `remark` where its old contents were kept meanwhile. The new contents are on the disk
// before the file is cut to their length, so that a failure until then leaves the old tail;
// of the old contents only the bytes the new ones cover are kept in memory.
std::string writeInPlace(int folder, const std::string& name, int fd, std::string_view contents,
                         std::string& remark) {
    if (!lockForWriting(fd))
        return texts::heldByAnother;
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return lastError();
    const std::optional<std::string> earlier =
        readStart(fd, std::min(static_cast<size_t>(status.st_size), contents.size()));
    if (!earlier)
        return lastError();
    const Backup backup = keepBackup(folder, name, fd, status.st_size);
    const auto newSize = static_cast<off_t>(contents.size());
    size_t written = 0;
    // Syncing reports the write-back errors (a full disk on a network file system) while the
    // earlier contents can still be put back.
    bool failed = !writeAt(fd, contents, 0, written) || fdatasync(fd) != 0;
    bool cut = false;
    if (!failed && newSize < status.st_size) {
        cut = ftruncate(fd, newSize) == 0;
        failed = !cut || fdatasync(fd) != 0;
    }
    const bool withBackup = !backup.name.empty();
    if (failed) {
        const std::string reason = lastError();
        // Without a backup, a file already cut holds the whole new map, which is left.
        const bool putBack =
            cut ? withBackup && restoreFromBackup(folder, backup, fd, status.st_size)
                : restore(fd, *earlier, written, status.st_size);
        if (!putBack && withBackup)
            return reason + texts::oldMapIn + backup.name;
        if (withBackup)
            unlinkat(folder, backup.name.c_str(), 0);
        return reason;
    }
    if (withBackup)
        unlinkat(folder, backup.name.c_str(), 0);
    remark = withBackup ? texts::keptOldIn + backup.name : texts::noCopyKept + backup.missing;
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
                     std::string_view contents, std::string& remark) {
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
    if (S_ISREG(entry.st_mode) && newFileMayKeepAll(opened))
        if (const std::optional<Attributes> attributes = attributesOf(file.fd))
            if (std::optional<Attempt> replaced =
                    replaceWhole(folder, name, opened, *attributes, contents))
                return *replaced;
    if (!readable)
        return texts::cannotKeep + std::string(std::strerror(EACCES));
    return writeInPlace(folder, name, file.fd, contents, remark);
}

Attempt saveOnce(int folder, const std::string& name, std::string_view contents,
                 std::string& remark) {
    struct stat entry {};
    if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
        return saveExisting(folder, name, entry, contents, remark);
    return errno == ENOENT ? saveNew(folder, name, contents) : Attempt(lastError());
}

} // namespace

std::string saveSafely(const std::string& path, std::string_view contents, std::string* remark) {
    const std::filesystem::path place(path);
    const std::string folderPath = place.has_parent_path() ? place.parent_path().string() : ".";
    // Every step names the file from its folder, so the folder cannot change under the save.
    const Descriptor folder(open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return lastError();
    const std::string name = place.filename().string();
    removeLeftovers(folder.fd, name);
    // Another save that makes or replaces the file between a look and a step sends it round
    // again; it cannot do so for ever.
    constexpr int mostAttempts = 10;
    std::string said;
    for (int attempt = 0; attempt < mostAttempts; ++attempt)
        if (const Attempt outcome = saveOnce(folder.fd, name, contents, said)) {
            if (remark != nullptr)
                *remark = said;
            return *outcome;
        }
    return std::strerror(EAGAIN);
}
