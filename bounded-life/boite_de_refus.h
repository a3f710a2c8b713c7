// Refusals of a file that nobody reads on standard error because the program was started from
// the desktop (a launcher, a file manager, a script with `2>log`): they are shown in a message
// box as well. The box never holds the program past a signal that ends it, and leaves nothing
// behind: SDL shows it from a process of its own (X11's box, zenity), which ends with the
// program.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// When standard error is not a terminal, shows the refusals kept so far in a message box over
// `parent`, and waits for the user to close it; then ends the start-up's watch
// (veilleLeDemarrage), box or not. A signal that ends the program (SIGINT, SIGTERM, SIGHUP)
// closes the box, then has the effect it has at any other time.
void montreRefusSansTerminal(SDL_Window* parent);

// The same box for a refusal that ends the program with `statut`, which has no window. A
// signal closes the box, and the program then ends as it was going to. While the display has
// not answered, a signal ends the program as it ends any program, and a display that does not
// answer within secondesPourLAffichage ends it with `statut`.
void montreRefusAvantDeFinir(int statut);

// The box's text for `refus`: lines of at most 60 characters, so that SDL, which sizes the box
// to its longest line, keeps it within a 600-pixel window.
std::string texteDeLaBoite(const std::string& refus);

// `texte` with each line broken at spaces into lines of at most `largeur` characters (UTF-8
// sequences are not cut); a word longer than that is cut where it reaches it.
std::string coupeEnLignes(const std::string& texte, std::size_t largeur);
