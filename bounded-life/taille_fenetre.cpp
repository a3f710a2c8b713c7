// The window's size in pixels, until the first resize tells the event loop otherwise.
#include "taille_fenetre.h"

std::int32_t width = 600;
std::int32_t height = 700;
