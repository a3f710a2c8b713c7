// The start-up's watch: a thread that waits, with the display's deadline, for SIGTERM, SIGINT
// or the word that the screen is up. Only the signals SDL would handle are watched: those
// that are neither ignored nor blocked when the program starts, as a shell leaves SIGINT
// ignored for a job in the background.
#include "start_up.h"

#include "texts.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <initializer_list>
#include <unistd.h>

// How long the display may take to answer and the window and renderer to be made: far more
// than any display that answers needs, even on a loaded machine.
static constexpr time_t displayPatienceSeconds = 5;

static sigset_t watched;
static sigset_t maskBefore;
static pthread_t watcher;
static bool watching = false;

// Sent to the watcher alone when the screen is up.
static int screenUp() {
    return SIGRTMIN;
}

[[noreturn]] static void giveUpOnTheDisplay() {
    // Only what is safe while the main thread may be anywhere inside SDL or Xlib.
    const ssize_t written = write(STDOUT_FILENO, texts::videoFailed, sizeof texts::videoFailed - 1);
    static_cast<void>(written);
    _exit(1);
}

// Ends the process as `signal` would have ended it had nobody caught it.
[[noreturn]] static void endBy(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

static timespec timeLeft(const timespec& deadline) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
        left.tv_nsec += 1000000000L;
        --left.tv_sec;
    }
    return left;
}

static void* watch(void*) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += displayPatienceSeconds;
    sigset_t awaited = watched;
    sigaddset(&awaited, screenUp());
    for (;;) {
        const timespec left = timeLeft(deadline);
        if (left.tv_sec < 0)
            giveUpOnTheDisplay();
        const int signal = sigtimedwait(&awaited, nullptr, &left);
        if (signal == screenUp())
            return nullptr;
        if (signal > 0)
            endBy(signal);
        if (errno == EAGAIN)
            giveUpOnTheDisplay();
    }
}

// Whether SDL would take `signal`: its action is the default one and it is not blocked.
static bool leftToSdl(int signal) {
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_DFL &&
           sigismember(&maskBefore, signal) == 0;
}

void watchStartUp() {
    // A save past the file size limit fails as a full disk does, and puts the old map back.
    std::signal(SIGXFSZ, SIG_IGN);
    pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);
    sigemptyset(&watched);
    for (const int signal : {SIGTERM, SIGINT})
        if (leftToSdl(signal))
            sigaddset(&watched, signal);
    sigset_t blocked = watched;
    sigaddset(&blocked, screenUp());
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    watching = pthread_create(&watcher, nullptr, watch, nullptr) == 0;
    if (!watching)
        pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
}

void endStartUpWatch() {
    if (!watching)
        return;
    pthread_kill(watcher, screenUp());
    pthread_join(watcher, nullptr);
    watching = false;
    // A signal that came since is taken by SDL's handler now.
    pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
}
