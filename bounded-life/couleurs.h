// The picture's three colours, and the two strokes both ways of drawing it share: taking a
// colour and covering the whole target with the ground. The rectangles (affichage.h) and the
// texture (texture_tuiles.h) paint the same pixels, so they take them from here.
#pragma once

#include <SDL.h>

inline constexpr SDL_Color couleurFond = {0, 16, 158, 0};
inline constexpr SDL_Color couleurMorte = {255, 255, 255, 0};
inline constexpr SDL_Color couleurVivante = {0, 0, 0, 0};

// Makes `couleur` the renderer's drawing colour.
void prendCouleur(const SDL_Color& couleur);

// Fills the whole target with the ground colour.
void effaceEcran();
