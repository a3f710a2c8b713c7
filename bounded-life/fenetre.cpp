// Window set-up and the window bound.
#include "fenetre.h"

#include "dessin_icone.h"
#include "messages.h"
#include "pilote_video.h"
#include "taille_fenetre.h"
#include "veille_des_signaux.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;

namespace {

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

int coteMaxFenetre(SDL_Renderer* rendu) {
    int cote = coteFenetreMax;
    SDL_RendererInfo info;
    if (rendu != nullptr && SDL_GetRendererInfo(rendu, &info) == 0) {
        if (info.max_texture_width > 0)
            cote = std::min(cote, info.max_texture_width);
        if (info.max_texture_height > 0)
            cote = std::min(cote, info.max_texture_height);
    }
    return cote;
}

// Keeps `fenetre` within the side that `rendu` (which may be empty) can draw: it tells the
// window manager, and a size the window gets anyway is brought back within the bound before
// the renderer or the program sees it.
void borneFenetre(SDL_Window* fenetre, SDL_Renderer* rendu) {
    coteBorne = coteMaxFenetre(rendu);
    SDL_SetWindowMaximumSize(fenetre, coteBorne, coteBorne);
    SDL_SetEventFilter(borneTaille, nullptr);
}

// The name of the program's desktop entry, which a desktop ties the window to by its class (X11)
// or app id (Wayland). SDL reads it from the environment when it makes the window, on Wayland
// too (SDL_VIDEO_WAYLAND_WMCLASS, where set, would take precedence there); a value the user set
// is kept.
constexpr char idBureau[] = "life.gameoflife.BoundedLife";

void nommePourLeBureau() {
    setenv("SDL_VIDEO_X11_WMCLASS", idBureau, 0);
}

// The side of the window's icon: a task bar's, which window managers scale for Alt-Tab.
constexpr int coteIcone = 48;

// The icon the desktop entry's is drawn from; a window without it only shows the desktop's
// generic one.
void donneIcone(SDL_Window* fenetre) {
    if (SDL_Surface* icone = icone::dessineIcone(coteIcone)) {
        SDL_SetWindowIcon(fenetre, icone);
        SDL_FreeSurface(icone);
    }
}

void signaleErreurSDL() {
    std::fprintf(stderr, msgErreurSDL, SDL_GetError());
}

// Runs on the watching thread while the main thread is still held inside SDL, which it is
// left in: the process ends from here.
void finitSansAffichage() {
    signaleAffichageMuet();
    _exit(1);
}

// Without a window the program cannot go on; a window without a renderer still runs its loop
// and traces its events, it only draws nothing.
void creeFenetre() {
    window = SDL_CreateWindow(titreFenetre, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        signaleErreurSDL();
        return;
    }
    donneIcone(window);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        signaleErreurSDL();
    borneFenetre(window, renderer);
}

} // namespace

void veilleLeDemarrage() {
    commenceVeille({SIGINT, SIGTERM, SIGHUP}, finitCommeLeSignal,
                   std::chrono::seconds(secondesPourLAffichage), finitSansAffichage);
}

// Without a display there is no window to close, so the program cannot go on.
bool initSDL2() {
    nommePourLeBureau();
    const bool video = initialiseVideo();
    leveDelai();
    if (video)
        creeFenetre();
    else
        signaleErreurSDL();
    return window != nullptr;
}

void destroySDL2() {
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_Quit();
}
