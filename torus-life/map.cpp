// The map store: one contiguous block of cells with a row-pointer index over it, made when the
// game starts, and its text file. Kept free of SDL so the rules and the file format can be
// built and tested on their own.
#include "map.h"

#include "packed_map.h"
#include "texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

std::atomic<int32_t> MAPSIZE{20};
std::vector<int32_t*> map;
std::mutex mapMutex;
uint64_t mapVersion = 0;

static std::vector<int32_t> cells;

// Each row starts on a cache line, so a generation writes its changes back a line at a time
// and may stream the lines past the caches (packed_map.cpp).
void allocateMap() {
    constexpr size_t cacheLine = 64, perLine = cacheLine / sizeof(int32_t);
    const auto n = static_cast<size_t>(MAPSIZE.load());
    const size_t stride = (n + perLine - 1) / perLine * perLine;
    std::lock_guard lock(mapMutex);
    cells.assign(stride * n + perLine - 1, 0);
    const auto address = reinterpret_cast<uintptr_t>(cells.data());
    int32_t* first = cells.data() + (cacheLine - address % cacheLine) % cacheLine / sizeof(int32_t);
    map.resize(n);
    for (size_t row = 0; row < n; ++row)
        map[row] = first + row * stride;
    ++mapVersion;
}

// A freshly made block is value-initialised, so making the map is what clears it.
void initMap() {
    allocateMap();
}

void toggleCell(int32_t row, int32_t col) {
    std::lock_guard lock(mapMutex);
    int32_t& cell = map[static_cast<size_t>(row)][col];
    cell = cell == 0 ? 1 : 0;
    togglePacked(row, col);
    ++mapVersion;
}

static std::string lastError() {
    return std::strerror(errno);
}

// Writes every row to `file`; false as soon as the stream reports an error.
static bool writeRows(std::FILE* file) {
    const int32_t n = MAPSIZE;
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t col = 0; col < n; ++col)
            if (std::fprintf(file, "%d ", map[static_cast<size_t>(row)][col]) < 0)
                return false;
        if (std::fputc('\n', file) == EOF)
            return false;
    }
    return std::fflush(file) == 0;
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

// Writes the map to a new, exclusively made file beside `target` and gives it the mode and
// owner `target` has, or a new file's. The file is named in `temporary`.
static std::string writeTemporary(const std::string& target, const Existing& existing,
                                  std::string& temporary) {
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
    bool written = writeRows(file);
    std::string reason = written ? "" : lastError();
    if (std::fclose(file) != 0 && written)
        reason = lastError();
    return reason;
}

std::string writeMap(const std::string& path) {
    const std::string target = followLinks(path);
    if (target.empty())
        return lastError();
    Existing existing;
    std::string reason = inspectTarget(target, existing);
    if (!reason.empty())
        return reason;
    std::string temporary;
    reason = writeTemporary(target, existing, temporary);
    // Renaming is atomic: the target holds either its earlier content or the whole new map,
    // even when two sessions save at once.
    if (reason.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        reason = lastError();
    if (!reason.empty() && !temporary.empty())
        unlink(temporary.c_str());
    return reason;
}

MapGeometry mapGeometry(int32_t w, int32_t h, int32_t size) {
    const int32_t cell = h / size;
    const int32_t side = cell * size;
    return {cell, side, w / 2 - side / 2};
}

std::optional<CellPosition> cellAt(const MapGeometry& g, int32_t x, int32_t y) {
    if (x < g.left || x >= g.left + g.side || y < 0 || y >= g.side)
        return std::nullopt;
    return CellPosition{y / g.cell, (x - g.left) / g.cell};
}
