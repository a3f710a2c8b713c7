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
// Path, then the reason given by the system.
inline constexpr char msgLectureNiveau[] = "bounded-life: cannot read level file '%s': %s\n";
// Path, line, column, then the offending token.
inline constexpr char msgJetonInvalide[] =
    "bounded-life: %s:%d:%d: '%s' is not a 32-bit integer; reading stops here\n";

// Command line. The size argument, then the accepted bounds.
inline constexpr char msgTailleInvalide[] =
    "bounded-life: invalid world size '%s': expected a whole number from %d to %d\n";

// ---- Pattern files (RLE and plain text), read by motifs.cpp ----
// Names of the two formats, as the loaded line shows them.
inline constexpr char nomFormatRLE[] = "RLE";
inline constexpr char nomFormatTexteBrut[] = "texte brut";
// Format, width, height, then the number of live cells.
inline constexpr char msgMotifCharge[] = "Motif %s chargé : %d × %d, %d cellules vivantes\n";
inline constexpr char msgMotifChargeUneCellule[] =
    "Motif %s chargé : %d × %d, %d cellule vivante\n";
// Path, then the reason given by the system.
inline constexpr char msgOuvertureMotif[] =
    "bounded-life: impossible d'ouvrir le motif '%s' : %s\n";
// Path, then the largest size read.
inline constexpr char msgMotifTropLong[] =
    "bounded-life: le motif '%s' dépasse %lld octets ; il n'est pas lu\n";
// Path, then one of the reasons below.
inline constexpr char msgMotifRefuse[] = "bounded-life: motif '%s' refusé, %s\n";
// Width and height of the pattern, then the side of the world.
inline constexpr char msgMotifTropGrand[] =
    "bounded-life: le motif de %d × %d ne tient pas dans le monde de %d × %d\n";
// Reasons for refusing a pattern, each starting with the number of the faulty line.
inline constexpr char msgRLESansEnTete[] =
    "ligne %d : en-tête RLE « x = largeur, y = hauteur » attendu";
inline constexpr char msgRLETailleHorsLimites[] =
    "ligne %d : taille « %s » × « %s » hors limites (de 1 à %d)";
inline constexpr char msgRLERegle[] =
    "ligne %d : règle « %s » refusée, seul le jeu de la vie (B3/S23) est lu";
inline constexpr char msgRLECompteNul[] = "ligne %d : compte « %s » invalide, il vaut au moins 1";
inline constexpr char msgRLECompteSeul[] = "ligne %d : compte « %s » sans symbole b, o, $ ou !";
inline constexpr char msgRLERangeeTropLongue[] =
    "ligne %d : la rangée %d dépasse la largeur %d de l'en-tête";
inline constexpr char msgRLETropDeRangees[] =
    "ligne %d : plus de rangées que la hauteur %d de l'en-tête";
inline constexpr char msgRLESansFin[] = "ligne %d : fin « ! » manquante";
inline constexpr char msgTexteRangeeTropLongue[] = "ligne %d : rangée de plus de %d cellules";
inline constexpr char msgTexteTropDeRangees[] = "ligne %d : plus de %d rangées";
inline constexpr char msgTexteVide[] = "ligne %d : aucune rangée de cellules";
inline constexpr char msgCaractereInattendu[] = "ligne %d : caractère « %s » inattendu";
// ---- end of pattern files ----
