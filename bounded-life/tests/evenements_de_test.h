// Real SDL events as the tests hand them to the event handler, each built from the fields SDL
// fills in for it.
#pragma once

#include <SDL.h>

inline SDL_Event quitte() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

inline SDL_Event fenetre(SDL_WindowEventID quoi, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(quoi);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

inline SDL_Event touche(Uint32 type, SDL_Keycode code, Uint8 repetition = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repetition;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event bouton(Uint32 type, Uint8 numero, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = numero;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event mouvement(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
