// Every text that bounded-life shows: its window title, the trace it writes on standard output
// and the complaints it writes on standard error. They live here, in one place, so that a reader
// sees them all at once and the tests compare against the very same bytes.
#pragma once

#include <cerrno>

// Window.
inline constexpr char titreFenetre[] = "Jeu de la vie : monde délimité";
inline constexpr char msgErreurSDL[] = "Erreur d'initialisation de la SDL : %s\n";
// SDL's reason when this SDL has no video driver to try at all.
inline constexpr char msgAucunPilote[] = "aucun pilote vidéo";
// SDL's reason when the display was reached but did not answer: the seconds waited.
inline constexpr char msgAffichageMuet[] = "l'affichage ne répond pas après %d s";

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
// Path, line, column, then the offending token.
inline constexpr char msgJetonInvalide[] =
    "bounded-life: %s:%lld:%lld: « %s » n'est pas un entier de 32 bits ; la lecture s'arrête là\n";

// Any file named on the command line. Path, then the reason given by the system.
inline constexpr char msgOuvertureFichier[] = "bounded-life: impossible d'ouvrir '%s' : %s\n";
inline constexpr char msgLectureFichier[] = "bounded-life: impossible de lire '%s' : %s\n";
// Path, then the largest size read.
inline constexpr char msgFichierTropGrand[] =
    "bounded-life: '%s' dépasse %lld octets, plus qu'aucun monde n'en demande ; il n'est pas lu\n";
// A gzip-compressed file (gzip.h): its path, and for the first the bound.
inline constexpr char msgGzipTropGrand[] = "bounded-life: '%s' décompressé dépasse %lld octets, "
                                           "plus qu'aucun monde n'en demande ; il n'est pas lu\n";
inline constexpr char msgGzipTronque[] =
    "bounded-life: '%s' est un fichier gzip tronqué ; il n'est pas lu\n";
inline constexpr char msgGzipCorrompu[] =
    "bounded-life: '%s' est un fichier gzip endommagé ; il n'est pas lu\n";
inline constexpr char msgGzipMemoire[] =
    "bounded-life: '%s' est compressé par gzip, et la mémoire manque pour le décompresser\n";
inline constexpr char msgGzipNonLu[] =
    "bounded-life: '%s' est compressé par gzip, que cette construction ne sait pas lire\n";
// The system's reasons, by error code; any other code is given by its number.
struct RaisonSysteme {
    int code;
    const char* texte;
};
inline constexpr RaisonSysteme raisonsSysteme[] = {
    {ENOENT, "fichier ou dossier introuvable"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {EISDIR, "c'est un dossier"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {ELOOP, "trop de liens symboliques"},
    {ENAMETOOLONG, "nom de fichier trop long"},
    {ENXIO, "périphérique ou adresse absent"},
    {ENODEV, "périphérique absent"},
    {EIO, "erreur d'entrée-sortie"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts sur le système"},
    {ENOMEM, "mémoire insuffisante"},
    {EINVAL, "argument invalide"},
};
inline constexpr char msgRaisonInconnue[] = "erreur système %d";

// Command line. The size argument, then the accepted bounds.
inline constexpr char msgTailleInvalide[] =
    "bounded-life: taille de monde '%s' invalide : il faut un entier de %d à %d\n";
// After the refusal of a single name that cannot be opened and reads like an option or like a
// number that is not whole (-h, --hlep, 20.5, 1e3).
inline constexpr char msgVoirAide[] =
    "bounded-life: un nom seul est un fichier ; « bounded-life --help » donne les options et "
    "les tailles admises\n";
// More than two arguments: each of them, quoted, one after the other.
inline constexpr char msgArgumentsIgnores[] =
    "bounded-life: plus de deux arguments, aucun n'est lu :%s\n";
inline constexpr char msgArgumentIgnore[] = " '%s'";
// A level file named alone: its path, then, for a refused side, the side and the bounds.
inline constexpr char msgNiveauSansTaille[] =
    "bounded-life: le niveau '%s' ne déclare aucune taille\n";
inline constexpr char msgNiveauTailleInvalide[] =
    "bounded-life: le niveau '%s' déclare la taille « %s » ; il faut un entier de %d à %d\n";
// A pattern named alone: its width and height, the side of the world it needs, the bound.
inline constexpr char msgMotifMondeTropGrand[] =
    "bounded-life: le motif de %d × %d demande un monde de %d × %d, au-delà de la limite %d\n";
// Title of the box that shows a refused file's messages when standard error is not seen.
inline constexpr char titreBoiteRefus[] = "bounded-life : fichier refusé";

// --version: the program's version.
inline constexpr char msgVersion[] = "bounded-life %s\n";
// --help. The initial side twice, the smallest and largest sides, then the initial side again;
// it ends with the manual page and the folder where the example patterns are installed.
inline constexpr char msgAide[] =
    "Usage : bounded-life [TAILLE [FICHIER]]\n"
    "        bounded-life FICHIER\n"
    "        bounded-life --help | --version\n"
    "\n"
    "Le jeu de la vie de Conway (B3/S23) sur un monde carré dont le bord est un mur.\n"
    "\n"
    "  (rien)             monde vide de %d × %d\n"
    "  TAILLE             monde vide de TAILLE × TAILLE, TAILLE entière de %d à %d\n"
    "  TAILLE FICHIER     monde de TAILLE × TAILLE : un niveau doit déclarer cette\n"
    "                     taille, un motif est placé au centre\n"
    "  FICHIER            un niveau apporte sa taille ; un motif reçoit le plus petit\n"
    "                     monde d'au moins %d qui le contient avec deux cases mortes\n"
    "                     de chaque côté\n"
    "\n"
    "Les cases se voient quand la fenêtre donne à chacune au moins 3 pixels de\n"
    "large et de haut : un monde de N × N demande au moins 3N × 3N pixels, soit\n"
    "N jusqu'à 200 dans la fenêtre de 600 × 700 du départ, environ 360 sur un\n"
    "écran de 1080 pixels de haut, 720 sur 2160, et 2730 au plus (une fenêtre a\n"
    "au plus 8192 pixels de côté).\n"
    "\n"
    "Souris et clavier :\n"
    "  clic               change la case sous le pointeur\n"
    "  flèche droite      génération suivante (maintenue, elle se répète)\n"
    "  c                  efface le monde\n"
    "  fermer la fenêtre  quitte\n"
    "\n"
    "Fichiers, reconnus à leur contenu :\n"
    "  niveau      des entiers séparés par des blancs : la taille N, puis les N × N\n"
    "              cases rangée par rangée depuis le haut (0 morte, 1 vivante)\n"
    "  RLE         lignes « # » de commentaire, en-tête « x = L, y = H » suivi ou non\n"
    "              de « , rule = B3/S23 » (ou b3s23, S23/B3, 23/3, Life,\n"
    "              LifeHistory), puis b (morte), o (vivante), $ (fin de rangée)\n"
    "              et ! (fin), chacun précédé d'un compte facultatif ; une règle\n"
    "              « B3/S23:P40,40 » (plan délimité) donne sa taille au monde,\n"
    "              « B3/S23:T72,48 » (tore) est chargée dans un monde à mur\n"
    "  texte brut  lignes « ! » de commentaire, puis une rangée par ligne :\n"
    "              . morte, O ou * vivante\n"
    "  Life 1.05   « #Life 1.05 », puis des blocs « #P x y » de rangées . et *\n"
    "  Life 1.06   « #Life 1.06 », puis une paire « x y » par cellule vivante\n"
    "  Macrocell   « [M2] », puis l'arbre du motif : feuilles de 8 × 8 cases en\n"
    "              rangées . et * finies par $, nœuds « niveau nw ne sw se »\n"
    "  Chacun peut être compressé par gzip.\n"
    "\n"
    "Chaque événement est tracé sur la sortie standard.\n"
    "\n"
    "Page de manuel : man 6 bounded-life\n"
    "Motifs d'exemple : ";

// ---- Pattern files (RLE, plain text, Life 1.05, Life 1.06 and Macrocell), read by motif_*.cpp
// ---- Names of the formats, as the loaded line shows them.
inline constexpr char nomFormatRLE[] = "RLE";
inline constexpr char nomFormatTexteBrut[] = "texte brut";
inline constexpr char nomFormatLife105[] = "Life 1.05";
inline constexpr char nomFormatLife106[] = "Life 1.06";
inline constexpr char nomFormatMacrocell[] = "Macrocell";
// Format, width, height, then the number of live cells.
inline constexpr char msgMotifCharge[] = "Motif %s chargé : %d × %d, %d cellules vivantes\n";
inline constexpr char msgMotifChargeUneCellule[] =
    "Motif %s chargé : %d × %d, %d cellule vivante\n";
// Added to the loaded line, before its line feed, when the RLE rule names a surface: its width
// and height.
inline constexpr char msgSurfacePlan[] = " ; prévu pour un plan délimité de %d × %d";
inline constexpr char msgSurfacePlanRectangle[] =
    " ; prévu pour un plan délimité de %d × %d, il est chargé dans un monde carré";
inline constexpr char msgSurfaceTore[] =
    " ; prévu pour un tore de %d × %d, il est chargé dans un monde délimité par un mur";
// A surface with a side of 0, unbounded that way: its other side.
inline constexpr char msgSurfacePlanLargeurIllimitee[] =
    " ; prévu pour un plan de %d de haut, illimité en largeur, il est chargé dans un monde carré";
inline constexpr char msgSurfacePlanHauteurIllimitee[] =
    " ; prévu pour un plan de %d de large, illimité en hauteur, il est chargé dans un monde carré";
inline constexpr char msgSurfaceToreLargeurIllimitee[] =
    " ; prévu pour un cylindre de %d de haut, illimité en largeur, il est chargé dans un monde "
    "délimité par un mur";
inline constexpr char msgSurfaceToreHauteurIllimitee[] =
    " ; prévu pour un cylindre de %d de large, illimité en hauteur, il est chargé dans un monde "
    "délimité par un mur";
// Added to the loaded line, before its line feed, when the window shows no tile of the world:
// the smallest window that does, its width and height; or, when no window can, the pixels the
// world needs each way and the largest window side.
inline constexpr char msgAgrandirFenetre[] =
    " ; agrandissez la fenêtre à au moins %d × %d pixels pour voir les cellules";
inline constexpr char msgAucuneFenetre[] =
    " ; aucune fenêtre ne montre les cellules, il leur faudrait %d × %d pixels et une fenêtre en a "
    "au plus %d de côté";
// Path, then one of the reasons below.
inline constexpr char msgMotifRefuse[] = "bounded-life: motif '%s' refusé, %s\n";
// The one reason that concerns the whole file, not one of its lines.
inline constexpr char msgArchiveZip[] =
    "c'est une archive ZIP : ce programme n'ouvre pas les archives, extrayez-en le motif";
// Width and height of the pattern, then the side of the world.
inline constexpr char msgMotifTropGrand[] =
    "bounded-life: le motif de %d × %d ne tient pas dans le monde de %d × %d\n";
// Reasons for refusing a pattern, each starting with the number of the faulty line.
inline constexpr char msgRLESansEnTete[] =
    "ligne %d : en-tête RLE « x = largeur, y = hauteur » attendu";
inline constexpr char msgRLETailleHorsLimites[] =
    "ligne %d : taille « %s » × « %s » hors limites (au plus %d)";
// The rule as the file writes it (RLE `rule =`, Life `#R`); for Generations, then its states.
inline constexpr char msgRLERegle[] =
    "ligne %d : règle « %s » refusée, seul le jeu de la vie (B3/S23) est lu";
inline constexpr char msgRegleGenerations[] =
    "ligne %d : règle « %s » refusée : un motif Generations à %d états, où une cellule met "
    "plusieurs générations à mourir ; seul le jeu de la vie (B3/S23) est lu";
inline constexpr char msgRegleLargerThanLife[] =
    "ligne %d : règle « %s » refusée : un motif Larger than Life, écrit pour des voisinages de "
    "rayon variable que ce programme ne lit pas ; seul le jeu de la vie (B3/S23) est lu";
inline constexpr char msgRegleWireWorld[] =
    "ligne %d : règle « %s » refusée : un circuit WireWorld (fils et électrons à quatre états), "
    "pas un motif du jeu de la vie (B3/S23)";
inline constexpr char msgLifeHistoryFrontiere[] =
    "ligne %d : état 6 (« F ») refusé, il change l'évolution du motif sous la règle « %s » ; ses "
    "états 0 à 5 seuls se lisent comme le jeu de la vie";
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
// The rule, then for the second the largest side.
inline constexpr char msgRLESurface[] =
    "ligne %d : règle « %s » refusée, seules les surfaces « :Plargeur,hauteur » (plan délimité) "
    "et « :Tlargeur,hauteur » (tore) sont lues";
inline constexpr char msgRLESurfaceHorsLimites[] =
    "ligne %d : règle « %s » refusée, les côtés de sa surface vont de 0 (illimité) à %d";
// Width and height of the pattern, then of the surface its rule names.
inline constexpr char msgRLEMotifHorsSurface[] =
    "ligne %d : le motif de %d × %d dépasse la surface de %d × %d de sa règle";
// The header line that the two Life formats open with.
inline constexpr char msgLifeSansEnTete[] = "ligne %d : en-tête « %s » attendu";
inline constexpr char msgLifePosition[] = "ligne %d : « %s » n'est pas une position « #P x y »";
inline constexpr char msgLifeCellule[] = "ligne %d : « %s » n'est pas une cellule « x y »";
inline constexpr char msgLifeRangeeHorsLimites[] =
    "ligne %d : une cellule de cette rangée tombe hors des coordonnées de 64 bits";
inline constexpr char msgLifeCoordonneeTropGrande[] =
    "ligne %d : coordonnée « %s » hors des entiers de 64 bits";
// The cell's coordinates, then the largest width and height.
inline constexpr char msgLifeTropEtendu[] =
    "ligne %d : la cellule (%lld, %lld) étend le motif au-delà de %d × %d";
// A Macrocell file (motif_macrocell.cpp): its leaves and nodes, then what it describes.
inline constexpr char msgMacrocellFeuille[] = "ligne %d : la feuille « %s » dépasse 8 × 8 cellules";
inline constexpr char msgMacrocellNoeud[] =
    "ligne %d : « %s » n'est pas un nœud « niveau nw ne sw se »";
// The level read, then the smallest and the largest level of a node.
inline constexpr char msgMacrocellNiveau[] = "ligne %d : niveau %lld hors limites (de %d à %d)";
// The number of the quarter, then the level it should have.
inline constexpr char msgMacrocellQuart[] =
    "ligne %d : le quart %lld n'est pas un nœud déjà lu de niveau %d";
inline constexpr char msgMacrocellTropEtendu[] =
    "ligne %d : le motif s'étend au-delà de %d × %d cellules";
inline constexpr char msgMacrocellTropDeNoeuds[] =
    "ligne %d : plus de %lld nœuds, plus qu'un motif de %d × %d n'en a";
inline constexpr char msgMacrocellSansNoeud[] = "ligne %d : aucun nœud Macrocell";
// The rule the file names.
inline constexpr char msgMacrocellRegle[] =
    "ligne %d : fichier Macrocell de la règle « %s » ; seul le jeu de la vie (B3/S23) est lu";
inline constexpr char msgMacrocellPlusieursEtats[] =
    "ligne %d : fichier Macrocell à plusieurs états (règle « %s ») ; seul le jeu de la vie "
    "(B3/S23), à deux états, est lu";
// ---- end of pattern files ----
