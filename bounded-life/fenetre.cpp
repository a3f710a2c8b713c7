// Window set-up and the window bound.
#include "fenetre.h"

#include "messages.h"
#include "monde.h"
#include "pilote_video.h"
#include "veille_des_signaux.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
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

void signaleErreurSDL() {
    std::fprintf(stderr, msgErreurSDL, SDL_GetError());
}

// Runs on the watching thread while the main thread is still held inside SDL, which it is
// left in: the process ends from here.
void finitSansAffichage() {
    char raison[128];
    std::snprintf(raison, sizeof raison, msgAffichageMuet, secondesPourLAffichage);
    std::fprintf(stderr, msgErreurSDL, raison);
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
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        signaleErreurSDL();
    borneFenetre(window, renderer);
}

} // namespace

// Without a display there is no window to close, so the program cannot go on.
// Until the window is up, SIGINT and SIGTERM end the program as they would any program; from
// then on SDL turns them into a quit event, which the event loop handles.
bool initSDL2() {
    commenceVeille({SIGINT, SIGTERM}, finitCommeLeSignal,
                   std::chrono::seconds(secondesPourLAffichage), finitSansAffichage);
    const bool video = initialiseVideo();
    leveDelai();
    if (video)
        creeFenetre();
    else
        signaleErreurSDL();
    termineVeille();
    return window != nullptr;
}

void destroySDL2() {
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_Quit();
}
