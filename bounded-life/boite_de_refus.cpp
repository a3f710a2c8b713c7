// The message box of refusals.
#include "boite_de_refus.h"

#include "fichier.h"
#include "messages.h"

#include <string>
#include <unistd.h>

void montreRefusSansTerminal(SDL_Window* parent) {
    const std::string& refus = refusSignales();
    if (refus.empty() || isatty(STDERR_FILENO) != 0)
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titreBoiteRefus, refus.c_str(), parent);
}
