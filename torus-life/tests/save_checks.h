// What the saving tests share: a save run in a child process, as the unprivileged user
// "nobody" where asked and with a bounded wait, and what a folder holds and a file's mode, to
// tell what a save kept and what it left behind.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Every wait on a child process ends: a save that hangs, as one opening a FIFO for writing
// would, fails its case instead of stopping the suite.
inline constexpr auto childPatience = std::chrono::seconds(30);

// Waits for `pid` until `end`; a child still running then is killed. Its status, or -1 when it
// had to be killed.
inline int waitForChild(pid_t pid, std::chrono::steady_clock::time_point end) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

// Runs `save` in a child process, as the unprivileged user "nobody" when `asUser` is set, for
// whom permission bits hold as they do for a user (the tests run as root). Returns what it
// returned.
inline std::string inChild(const std::function<std::string()>& save, bool asUser) {
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (asUser && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                       setresuid(65534, 65534, 65534) != 0))
            _exit(1);
        const std::string reason = save();
        const bool sent =
            write(fds[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size());
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    const auto end = std::chrono::steady_clock::now() + childPatience;
    std::string reason;
    char buffer[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd readable{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        reason.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    const int status = waitForChild(pid, end);
    if (status == -1)
        return "the save did not end";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? reason : "child failed";
}

inline void giveToNobody(const std::filesystem::path& path) {
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0) << path;
}

inline mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Every name in `dir`, so a test can tell that no temporary file was left behind.
inline std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}
