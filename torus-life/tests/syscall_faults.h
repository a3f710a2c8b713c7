// Faults put into a child process's system calls by a seccomp filter, where a test cannot make
// the file system fail that way: a call refused with an error (a disk that fails to sync, a
// file system without unnamed files), or a call held until the test has changed the folder
// under it (a second name added to map.txt in the middle of a save).
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

// System call `call` answered with `error`; only where its argument number `argument` has all
// the bits of `flags`, when they are not 0.
struct Refusal {
    uint32_t call;
    int error;
    unsigned argument = 0;
    uint32_t flags = 0;
};

inline sock_filter loadCallNumber() {
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
}

// Filters this thread's calls, and those of the threads it starts, through `program`, which
// lets every call it has not answered go on. -1 when this system cannot filter calls.
inline long installFilter(std::vector<sock_filter> program, unsigned flags = 0) {
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &filter);
}

// Refuses the calls from now on; false when this system cannot filter calls.
inline bool refuseCalls(std::initializer_list<Refusal> refusals) {
    std::vector<sock_filter> program{loadCallNumber()};
    for (const Refusal& r : refusals) {
        const auto answer = SECCOMP_RET_ERRNO | (static_cast<uint32_t>(r.error) & SECCOMP_RET_DATA);
        if (r.flags == 0) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, r.call, 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, answer));
            continue;
        }
        // The argument's low 32 bits, where a little-endian machine keeps them.
        const auto argument = static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * r.argument);
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, r.call, 0, 5));
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument));
        program.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, r.flags));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, r.flags, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, answer));
        program.push_back(loadCallNumber());
    }
    return installFilter(program) >= 0;
}

// Holds each of this thread's calls of `call` until another thread has asked `answer`, with
// the number of calls before it, what the call gets: 0 to go on, else an error it fails with.
// `answer` may change the folder under the call first. false when this system cannot hold
// calls.
inline bool answerCalls(uint32_t call, std::function<int(int)> answer) {
    static std::atomic<int> listener{-1};
    // Started before the filter, so that the thread that answers is not held itself.
    std::thread answering([answer = std::move(answer)] {
        while (listener < 0)
            std::this_thread::yield();
        for (int count = 0;; ++count) {
            seccomp_notif request{};
            while (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
                if (errno != EINTR)
                    return;
            seccomp_notif_resp response{};
            response.id = request.id;
            response.error = -answer(count);
            response.flags = response.error == 0 ? SECCOMP_USER_NOTIF_FLAG_CONTINUE : 0;
            ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
        }
    });
    answering.detach();
    const long fd =
        installFilter({loadCallNumber(), BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1),
                       BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)},
                      SECCOMP_FILTER_FLAG_NEW_LISTENER);
    if (fd < 0)
        return false;
    listener = static_cast<int>(fd);
    return true;
}
