// Handling one event at a time, on the program's only thread.
#include "evenements.h"

#include "affichage.h"
#include "messages.h"
#include "monde.h"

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
        afficherEcran(monde);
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
