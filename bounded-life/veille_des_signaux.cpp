// The thread that takes the ending signals while the main thread is held inside SDL.
#include "veille_des_signaux.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

namespace {

// Written by the main thread before the watching thread starts and after it has ended; the
// watching thread only reads them, but for `delaiLeve` and `premierSignal`.
sigset_t signauxVeilles;
sigset_t masqueAvant;
int lecteurSignaux = -1;
int arret = -1; // an eventfd: written once the watch is to end
std::thread veilleur;
std::atomic<bool> delaiLeve{false};
std::atomic<int> premierSignal{0};
std::atomic<void (*)(int)> reactionCourante{nullptr};
// Set by the watching thread once it is started and waits. A fork made meanwhile (the message
// box's) could copy a lock that the new thread holds while it starts, in the C library or a
// sanitizer's runtime, into a child that would then wait on it for ever.
std::atomic<bool> enAttente{false};

void veille(std::chrono::milliseconds delai, void (*surDelai)()) {
    const auto echeance = std::chrono::steady_clock::now() + delai;
    enAttente = true;
    enAttente.notify_one();
    for (;;) {
        int attente = -1;
        if (delai.count() > 0 && !delaiLeve) {
            const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
                echeance - std::chrono::steady_clock::now());
            if (reste.count() <= 0) {
                surDelai();
                delaiLeve = true;
                continue;
            }
            // leveDelai needs no wake-up: a wait that ends at the deadline reads the flag
            // again before surDelai may run.
            attente = static_cast<int>(std::min<std::int64_t>(reste.count(), INT_MAX));
        }
        pollfd attendus[] = {{lecteurSignaux, POLLIN, 0}, {arret, POLLIN, 0}};
        if (poll(attendus, 2, attente) < 0 && errno != EINTR)
            return;
        if (attendus[1].revents != 0)
            return;
        signalfd_siginfo lu{};
        if (attendus[0].revents != 0 && read(lecteurSignaux, &lu, sizeof lu) == sizeof lu) {
            const int signal = static_cast<int>(lu.ssi_signo);
            int aucun = 0;
            premierSignal.compare_exchange_strong(aucun, signal);
            reactionCourante.load()(signal);
        }
    }
}

bool ignore(int signal) {
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

} // namespace

void commenceVeille(std::initializer_list<int> signaux, void (*reaction)(int),
                    std::chrono::milliseconds delai, void (*surDelai)()) {
    sigemptyset(&signauxVeilles);
    for (const int signal : signaux)
        if (!ignore(signal))
            sigaddset(&signauxVeilles, signal);
    // Blocked before the thread starts, so that it and every thread SDL starts meanwhile inherit
    // the block, and no signal reaches a handler while the watch lasts.
    pthread_sigmask(SIG_BLOCK, &signauxVeilles, &masqueAvant);
    lecteurSignaux = signalfd(-1, &signauxVeilles, SFD_CLOEXEC);
    arret = eventfd(0, EFD_CLOEXEC);
    delaiLeve = false;
    premierSignal = 0;
    enAttente = false;
    reactionCourante = reaction;
    veilleur = std::thread(veille, delai, surDelai);
    enAttente.wait(false);
}

void changeReaction(void (*reaction)(int)) {
    reactionCourante = reaction;
}

void leveDelai() {
    delaiLeve = true;
}

int termineVeille() {
    const std::uint64_t un = 1;
    // An eventfd takes any count but the largest, so this write cannot fail.
    [[maybe_unused]] const auto ecrit = write(arret, &un, sizeof un);
    veilleur.join();
    close(lecteurSignaux);
    close(arret);
    lecteurSignaux = arret = -1;
    // A signal that came after the last one the watch took is delivered here, as it would have
    // been without the watch.
    pthread_sigmask(SIG_SETMASK, &masqueAvant, nullptr);
    return premierSignal;
}

void finitCommeLeSignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t seul;
    sigemptyset(&seul);
    sigaddset(&seul, signal);
    pthread_sigmask(SIG_UNBLOCK, &seul, nullptr);
    raise(signal);
}
