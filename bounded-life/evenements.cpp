// Handling one event at a time, on the program's only thread.
#include "evenements.h"

#include "affichage.h"
#include "messages.h"
#include "monde.h"
#include "taille_fenetre.h"
#include "valeurs_inconnues.h"

#include <cstdio>

std::int32_t running = 1;

static void traiteFenetre(const SDL_WindowEvent& evenement, std::int32_t** monde) {
    std::fputs(msgEvenementFenetre, stdout);
    switch (evenement.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        width = evenement.data1;
        height = evenement.data2;
        std::printf(msgTaille, width, height);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // The window manager's close button: SDL follows it with a quit event, which ends the
        // loop.
        std::fputs(msgCroix, stdout);
        break;
    default:
        // Such an event has a redraw of its own before the one the loop owes every event.
        prevoisImage(monde, true);
        break;
    }
}

static void traiteTouche(SDL_Keycode touche, std::int32_t** monde) {
    switch (touche) {
    case SDLK_c:
        std::fputs(msgEffacement, stdout);
        initMonde(monde);
        break;
    case SDLK_RIGHT:
        std::fputs(msgCalcul, stdout);
        reglesEvolutions(monde);
        break;
    default:
        std::fputs(msgAutreTouche, stdout);
        break;
    }
}

void traiteEvenement(const SDL_Event& event, std::int32_t** monde) {
    switch (event.type) {
    case SDL_QUIT:
        std::fputs(msgOnQuitte, stdout);
        running = 0;
        annonceFinDeSession();
        break;
    case SDL_WINDOWEVENT:
        traiteFenetre(event.window, monde);
        break;
    case SDL_KEYDOWN:
        // A held key's repeats act like fresh presses.
        traiteTouche(event.key.keysym.sym, monde);
        break;
    case SDL_MOUSEBUTTONDOWN:
        std::printf(msgAppui, event.button.x, event.button.y);
        changeCellule(monde, event.button.x, event.button.y);
        break;
    default:
        break;
    }
}

// Key presses and clicks may change the world, a window event may uncover the window or resize
// it, and a renderer reset may lose what it showed. Pointer motion, releases and the other
// events the handler leaves alone change none of these: the frame that would follow them would
// show the picture already on screen.
static bool changeLImage(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        return true;
    default:
        return false;
    }
}

void traiteEvenementsEnAttente(SDL_Event& event, std::int32_t** monde) {
    while (SDL_PollEvent(&event) != 0) {
        traiteEvenement(event, monde);
        prevoisImage(monde, changeLImage(event));
    }
    montreImagePrevue(monde);
}
