// Saving a file so that a failure never loses the one that was there: the new contents go to
// a new file beside it, renamed over it once complete. Kept apart from the map so that the
// map store only knows its file's format, and free of SDL like the rest of the core.
#include "safe_save.h"

#include "texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

static std::string lastError() {
    return std::strerror(errno);
}

// Writes `contents` to `file`; false as soon as the stream reports an error.
static bool writeContents(std::FILE* file, std::string_view contents) {
    return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
           std::fflush(file) == 0;
}

// The file a save lands in: `path` itself, or what its chain of symbolic links names, so the
// map reaches the link's target and the link stays. Empty when the chain does not end.
static std::string followLinks(std::string path) {
    constexpr int mostLinks = 40; // as the kernel allows when it opens a path
    for (int links = 0; links <= mostLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = target.is_absolute() ? target.string()
                                    : (std::filesystem::path(path).parent_path() / target).string();
    }
    errno = ELOOP;
    return "";
}

// What an existing `target` tells the save: its mode and owner, kept by the new file. The
// reason the save must not go on, where opening it for writing would fail or where it is not a
// plain file that a new one may replace; empty otherwise.
struct Existing {
    bool exists = false;
    struct stat status {};
};
static std::string inspectTarget(const std::string& target, Existing& existing) {
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return errno == ENOENT ? "" : lastError();
    if (S_ISDIR(status.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(status.st_mode))
        return texts::notAFile;
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    existing.exists = fstat(fd, &existing.status) == 0;
    close(fd);
    return existing.exists ? "" : lastError();
}

// Permission bits a file made by a plain open would get.
static mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes `contents` to a new, exclusively made file beside `target` and gives it the mode and
// owner `target` has, or a new file's. The file is named in `temporary`.
static std::string writeTemporary(const std::string& target, const Existing& existing,
                                  std::string_view contents, std::string& temporary) {
    const std::filesystem::path place(target);
    std::string name = ".";
    name += place.filename().string();
    name += ".XXXXXX";
    temporary = (place.parent_path() / name).string();
    // mkstemp makes the file with O_CREAT | O_EXCL: never through a link, never a file that
    // another save is writing.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        // Where map.txt exists and may be written, only the new copy failed: say so.
        const std::string reason = (existing.exists ? texts::noTemporaryFile : "") + lastError();
        temporary.clear();
        return reason;
    }
    if (existing.exists)
        // Root saving a user's file keeps it the user's; anyone else cannot, and need not.
        (void)!fchown(fd, existing.status.st_uid, existing.status.st_gid);
    const mode_t mode = existing.exists ? existing.status.st_mode & 07777 : newFileMode();
    if (fchmod(fd, mode) != 0) {
        const std::string reason = lastError();
        close(fd);
        return reason;
    }
    std::FILE* file = fdopen(fd, "w");
    if (!file) {
        const std::string reason = lastError();
        close(fd);
        return reason;
    }
    bool written = writeContents(file, contents);
    std::string reason = written ? "" : lastError();
    if (std::fclose(file) != 0 && written)
        reason = lastError();
    return reason;
}

std::string saveSafely(const std::string& path, std::string_view contents) {
    const std::string target = followLinks(path);
    if (target.empty())
        return lastError();
    Existing existing;
    std::string reason = inspectTarget(target, existing);
    if (!reason.empty())
        return reason;
    std::string temporary;
    reason = writeTemporary(target, existing, contents, temporary);
    // Renaming is atomic: the target holds either its earlier content or the whole new map,
    // even when two sessions save at once.
    if (reason.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        reason = lastError();
    if (!reason.empty() && !temporary.empty())
        unlink(temporary.c_str());
    return reason;
}
