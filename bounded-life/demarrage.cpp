// Start-up on the user's machine: streams, video driver, window bound, refusal box.
#include "demarrage.h"

#include "fichier.h"
#include "messages.h"

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

void ouvreFluxFermes() {
    // open gives the lowest free descriptor: while that is 0, 1 or 2, a standard one was closed.
    int fd = open("/dev/null", O_RDWR);
    while (fd >= 0 && fd <= STDERR_FILENO)
        fd = open("/dev/null", O_RDWR);
    if (fd > STDERR_FILENO)
        close(fd);
}

namespace {

// SDL's drivers that draw nowhere: SDL falls back on them when no display answers, which
// would leave the program running with no window to close.
constexpr std::string_view pilotesSansEcran[] = {"offscreen", "dummy", "evdev"};

// The drivers to try, in SDL's order: those SDL_VIDEODRIVER names, or else every driver that
// shows a window.
std::vector<std::string> pilotesAEssayer() {
    std::vector<std::string> pilotes;
    const char* demande = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (demande != nullptr && *demande != '\0') {
        std::string_view liste = demande;
        while (!liste.empty()) {
            const std::size_t virgule = std::min(liste.find(','), liste.size());
            pilotes.emplace_back(liste.substr(0, virgule));
            liste.remove_prefix(std::min(virgule + 1, liste.size()));
        }
        return pilotes;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view nom = SDL_GetVideoDriver(i);
        if (std::find(std::begin(pilotesSansEcran), std::end(pilotesSansEcran), nom) ==
            std::end(pilotesSansEcran))
            pilotes.emplace_back(nom);
    }
    return pilotes;
}

// The largest window side, whatever the renderer: a little more than an 8K screen's 7680 pixels,
// while SDL's own framebuffer (4 bytes a pixel, its size an int) and a GL driver's buffers stay
// far from their limits.
constexpr int coteFenetreMax = 8192;

int coteBorne = coteFenetreMax;

// Runs before any event watcher, the renderer's included, and before the event is queued, so
// that the size the renderer and the program are told stays within the bound. A window manager
// keeps the window itself within it; without one, the window is resized back here.
int borneTaille(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT || (event->window.event != SDL_WINDOWEVENT_RESIZED &&
                                           event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED))
        return 1;
    if (event->window.data1 <= coteBorne && event->window.data2 <= coteBorne)
        return 1;
    event->window.data1 = std::min(event->window.data1, coteBorne);
    event->window.data2 = std::min(event->window.data2, coteBorne);
    // The window itself is brought back once; the events it sends then are within the bound.
    SDL_Window* fenetre = SDL_GetWindowFromID(event->window.windowID);
    if (fenetre == nullptr)
        return 1;
    int largeur = 0, hauteur = 0;
    SDL_GetWindowSize(fenetre, &largeur, &hauteur);
    if (largeur > coteBorne || hauteur > coteBorne)
        SDL_SetWindowSize(fenetre, event->window.data1, event->window.data2);
    return 1;
}

int coteMaxFenetre(SDL_Renderer* renderer) {
    int cote = coteFenetreMax;
    SDL_RendererInfo info;
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0)
            cote = std::min(cote, info.max_texture_width);
        if (info.max_texture_height > 0)
            cote = std::min(cote, info.max_texture_height);
    }
    return cote;
}

} // namespace

bool initialiseVideo() {
    // Each driver is tried on its own so that its reason is kept. The display is opened once:
    // an X server whose only client hangs up resets itself and refuses the next connection for
    // a moment, so opening, closing and opening again can fail on a display that works.
    std::string raisons;
    for (const std::string& pilote : pilotesAEssayer()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, pilote.c_str());
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
        raisons += (raisons.empty() ? "" : ", ") + std::string(SDL_GetError());
    }
    SDL_SetError("%s", raisons.empty() ? msgAucunPilote : raisons.c_str());
    return false;
}

void borneFenetre(SDL_Window* window, SDL_Renderer* renderer) {
    coteBorne = coteMaxFenetre(renderer);
    SDL_SetWindowMaximumSize(window, coteBorne, coteBorne);
    SDL_SetEventFilter(borneTaille, nullptr);
}

void montreRefusSansTerminal(SDL_Window* parent) {
    const std::string& refus = refusSignales();
    if (refus.empty() || isatty(STDERR_FILENO) != 0)
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titreBoiteRefus, refus.c_str(), parent);
}
