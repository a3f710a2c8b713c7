// The message box of refusals, and what closes it.
#include "boite_de_refus.h"

#include "fichier.h"
#include "messages.h"
#include "pilote_video.h"
#include "veille_des_signaux.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Characters a line of the box holds: SDL sizes the box to its longest line, so that a long
// path would make it wider than the window and the screen.
constexpr std::size_t largeurBoite = 60;

// The process SDL forks for the box sends its number back through this pipe, so that a signal
// can end it. Set up once, before the first box.
int tubeBoite[2] = {-1, -1};
pid_t programme = 0;
// Written before a box is shown and after it, read in the box's process: a process forked while
// it is false is none of the box's.
std::atomic<bool> boiteEnCours{false};
// The signal that is to close the box; read by a box process that is forked after it came.
std::atomic<int> signalRecu{0};

const int signauxDeFin[] = {SIGINT, SIGTERM, SIGHUP};

// Runs in every process forked while the box is up, before it goes on: it dies with the program,
// however the program ends, and tells its number.
void enfantDeLaBoite() {
    if (!boiteEnCours)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != programme || signalRecu != 0)
        _exit(1);
    sigset_t signaux;
    sigemptyset(&signaux);
    for (const int signal : signauxDeFin)
        sigaddset(&signaux, signal);
    sigprocmask(SIG_UNBLOCK, &signaux, nullptr);
    // What the box's helper says (zenity's GTK warnings where no display answers) is not the
    // program's, and would land amid its messages in a log that standard error goes to.
    const int nulle = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nulle >= 0) {
        dup2(nulle, STDERR_FILENO);
        close(nulle);
    }
    const pid_t moi = getpid();
    [[maybe_unused]] const auto ecrit = write(tubeBoite[1], &moi, sizeof moi);
}

bool prepareBoites() {
    static const bool pret = [] {
        programme = getpid();
        return pipe2(tubeBoite, O_CLOEXEC | O_NONBLOCK) == 0 &&
               pthread_atfork(nullptr, nullptr, enfantDeLaBoite) == 0;
    }();
    return pret;
}

// On the watching thread: ends every process the box has, and one whose fork is under way,
// which reports itself within moments.
void fermeLaBoite(int signal) {
    signalRecu = signal;
    pollfd tube{tubeBoite[0], POLLIN, 0};
    constexpr int momentMs = 100;
    while (poll(&tube, 1, momentMs) > 0) {
        pid_t pid = 0;
        if (read(tubeBoite[0], &pid, sizeof pid) != sizeof pid)
            break;
        kill(pid, SIGKILL);
    }
}

bool aMontrer() {
    return !refusSignales().empty() && isatty(STDERR_FILENO) == 0 && prepareBoites();
}

void montreBoite(SDL_Window* parent) {
    if (signalRecu != 0)
        return;
    const std::string texte = texteDeLaBoite(refusSignales());
    const SDL_MessageBoxButtonData ok = {
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData boite = {
        SDL_MESSAGEBOX_ERROR, parent, titreBoiteRefus, texte.c_str(), 1, &ok, nullptr};
    int bouton = 0;
    boiteEnCours = true;
    SDL_ShowMessageBox(&boite, &bouton);
    boiteEnCours = false;
}

// SDL's X11 box centres itself on its parent by the parent's place within its frame; a window
// that no window manager framed has its place on the screen there, counted twice, which puts
// the box beside it or off the screen. Without a frame the box goes to the middle of the screen,
// where the window was opened.
SDL_Window* parentDeLaBoite(SDL_Window* fenetre) {
    // The frame is known once SDL has read the window manager's word on it; the events read
    // stay queued for the event loop.
    SDL_PumpEvents();
    int haut = 0, gauche = 0, bas = 0, droite = 0;
    if (SDL_GetWindowBordersSize(fenetre, &haut, &gauche, &bas, &droite) != 0)
        return nullptr;
    return haut + gauche + bas + droite > 0 ? fenetre : nullptr;
}

} // namespace

void montreRefusSansTerminal(SDL_Window* parent) {
    if (aMontrer()) {
        changeReaction(fermeLaBoite);
        montreBoite(parentDeLaBoite(parent));
    }
    // A signal the box took is handled now as at any other time: SDL's handler turns SIGINT
    // and SIGTERM into a quit event.
    const int signal = termineVeille();
    if (signal != 0)
        raise(signal);
}

namespace {

int statutDeFin = 0;

// The display has not answered: the program ends as it was going to, and says why there was
// no box.
void finitSansBoite() {
    signaleAffichageMuet();
    _exit(statutDeFin);
}

// With no driver named, the drivers of the displays the environment names: a driver tried
// without its display says so on standard error (libwayland does), which would be mixed with
// the refusal. False when it names none, where no box can be shown.
bool choisitPilotesDeLaBoite() {
    const char* nomme = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (nomme != nullptr && *nomme != '\0')
        return true;
    std::string pilotes;
    if (std::getenv("DISPLAY") != nullptr)
        pilotes = "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr)
        pilotes += pilotes.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, pilotes.c_str());
    return !pilotes.empty();
}

} // namespace

void montreRefusAvantDeFinir(int statut) {
    if (!aMontrer() || !choisitPilotesDeLaBoite())
        return;
    // The box goes through the display: until it has answered, the watch has the deadline of a
    // start-up with a window, and a signal ends the program as it ends any program.
    statutDeFin = statut;
    commenceVeille({SIGINT, SIGTERM, SIGHUP}, finitCommeLeSignal,
                   std::chrono::seconds(secondesPourLAffichage), finitSansBoite);
    const bool video = initialiseVideo();
    leveDelai();
    if (video) {
        changeReaction(fermeLaBoite);
        montreBoite(nullptr);
    }
    termineVeille();
    SDL_Quit();
}

namespace {

// The length in characters of `texte`'s UTF-8.
std::size_t caracteres(std::string_view texte) {
    std::size_t n = 0;
    for (const char c : texte)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The bytes of `texte`'s first `n` characters.
std::size_t octetsDe(std::string_view texte, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t vus = 0; i < texte.size(); ++i) {
        if ((static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80 && vus++ == n)
            break;
    }
    return i;
}

void coupeUneLigne(std::string_view ligne, std::size_t largeur, std::string& sortie) {
    if (ligne.empty())
        sortie += '\n';
    std::string courante;
    const auto termine = [&] {
        sortie += courante + '\n';
        courante.clear();
    };
    while (!ligne.empty()) {
        const std::size_t espace = std::min(ligne.find(' '), ligne.size());
        std::string_view mot = ligne.substr(0, espace);
        ligne.remove_prefix(std::min(espace + 1, ligne.size()));
        if (!courante.empty() && caracteres(courante) + 1 + caracteres(mot) > largeur)
            termine();
        while (caracteres(mot) > largeur) {
            if (!courante.empty())
                termine();
            courante = mot.substr(0, octetsDe(mot, largeur));
            mot.remove_prefix(courante.size());
            termine();
        }
        if (mot.empty())
            continue;
        if (!courante.empty())
            courante += ' ';
        courante.append(mot);
    }
    if (!courante.empty())
        termine();
}

} // namespace

std::string texteDeLaBoite(const std::string& refus) {
    return coupeEnLignes(refus, largeurBoite);
}

std::string coupeEnLignes(const std::string& texte, std::size_t largeur) {
    std::string sortie;
    std::string_view reste = texte;
    while (!reste.empty()) {
        const std::size_t fin = std::min(reste.find('\n'), reste.size());
        coupeUneLigne(reste.substr(0, fin), largeur, sortie);
        if (fin == reste.size())
            break;
        reste.remove_prefix(fin + 1);
    }
    return sortie;
}
