// Every text that bounded-life shows: its window title, the trace it writes on standard output
// and the complaints it writes on standard error. They live here, in one place, so that a reader
// sees them all at once and the tests compare against the very same bytes.
#pragma once

// Window.
inline constexpr char titreFenetre[] = "Jeu de la vie : monde délimité";
inline constexpr char msgErreurSDL[] = "Erreur d'initialisation de la SDL : %s\n";

// Trace of the event loop, one line per handled event.
inline constexpr char msgOnQuitte[] = "on quitte\n";
inline constexpr char msgEvenementFenetre[] = "window event\n";
inline constexpr char msgTaille[] = "Size : %d%d\n";
inline constexpr char msgCroix[] = "appui sur la croix\n";
inline constexpr char msgEffacement[] = "charge niveau.txt...\n";
inline constexpr char msgCalcul[] = "goo calcul!\n";
inline constexpr char msgAutreTouche[] = "une touche est tapee\n";
inline constexpr char msgAppui[] = "Appui :%d %d\n";

// Drawing: a cell that is neither dead (0) nor live (1).
inline constexpr char msgValeurInconnue[] = "Problème valeur tableau monde. %d; %d\n";

// Level file trace and complaints.
inline constexpr char msgTraceNiveau[] = "%d (%d, %d)\n";
inline constexpr char msgDimension[] = "PROBLEME DE DIMENSION\n";
// Path, then the reason given by the system.
inline constexpr char msgOuvertureNiveau[] = "bounded-life: cannot open level file '%s': %s\n";
// Path, line, column, then the offending token.
inline constexpr char msgJetonInvalide[] =
    "bounded-life: %s:%d:%d: '%s' is not a 32-bit integer; reading stops here\n";

// Command line. The size argument, then the accepted bounds.
inline constexpr char msgTailleInvalide[] =
    "bounded-life: invalid world size '%s': expected a whole number from %d to %d\n";
