// Every text torus-life shows or writes: window title, notices, messages and file names. They
// live here so the program and its tests agree on each byte.
#pragma once

namespace texts {

inline constexpr char windowTitle[] = "Game Of Life";
inline constexpr char stableNotice[] = "Stable state reached";

inline constexpr char mapFile[] = "map.txt";
inline constexpr char savedMap[] = "Saved map to map.txt";
// Followed by the reason the file could not be written.
inline constexpr char saveFailed[] = "Couldn't save map to map.txt: ";
// Reasons that are not the system's own: a map.txt or a Res/ file that is not a plain file,
// and a map.txt that must be written in place but whose contents cannot be read to be put back
// should the write fail (followed by the system's reason).
inline constexpr char notAFile[] = "not a regular file";
inline constexpr char cannotKeep[] = "cannot read it to keep its contents: ";
// A map.txt another program holds locked; it is not waited for.
inline constexpr char heldByAnother[] = "it is being written by another program";
// A map.txt written in place (one with other names, another owner's, one in a folder where no
// file can be made) has its old map copied first to map.txt.old, removed once the new one is on
// the disk. The save's line then says where the old map was kept, or why no copy could be
// made; a failed save whose old map could not be put back says where it is.
inline constexpr char backupSuffix[] = ".old";
inline constexpr char keptOldIn[] = " in place; until then the old map was kept in ";
inline constexpr char noCopyKept[] = " in place, with no copy of the old map kept meanwhile: ";
inline constexpr char alreadyThere[] = " is already there";
inline constexpr char oldMapIn[] = "; the old map is in ";

// Set-up failures: written without a line feed, then the program ends with status 1.
inline constexpr char videoFailed[] = "Couldn't create window.";
inline constexpr char windowFailed[] = "Couldn't create window";
inline constexpr char rendererFailed[] = "Couldn't create renderer.";
inline constexpr char threadFailed[] = "Couldn't create thread.";

// Followed by the path and the library's reason, one line per file that is missing.
inline constexpr char loadFailed[] = "Couldn't load ";
// Images larger than this a side are refused from their header, before they are decoded.
inline constexpr int largestImageSide = 16384;
// The reason for such an image: its width and height, then the bound.
inline constexpr char imageTooLarge[] = "the image is %u x %u pixels, more than %d a side";
// Reasons for an image the screen could not use: its width and height, then what the frame can
// use of it on this screen, or the pixels left for the images.
inline constexpr char imageBeyondScreen[] =
    "the image is %u x %u pixels, more than the %u x %u this screen can use";
inline constexpr char imageBeyondBudget[] =
    "the image is %u x %u pixels, more than the %llu pixels left for images on this screen";
// Reasons for a file longer than what it holds needs: its length, then the bound, and for an
// image the size its header gives.
inline constexpr char imageFileTooLong[] =
    "the file is %llu bytes, more than the %llu an image of %u x %u pixels needs";
inline constexpr char fontFileTooLong[] = "the file is %llu bytes, more than the %llu a font needs";
// The reason for an image whose data inflates to more than its header says it holds: the
// bytes it says, then its size.
inline constexpr char imageDataTooLong[] =
    "its data inflates to more than the %llu bytes an image of %u x %u pixels holds";
// The reason for a file that does not start as a PNG image does: signature, then its header.
inline constexpr char notPngHeader[] = "not a PNG image with its header first";
// After the path and the reason a place looked in first could not be read: where the file
// was taken from instead.
inline constexpr char takenFrom[] = "; taken from ";

// The folder `cmake --install` puts Res/ in, for the prefix chosen when the build was set up.
inline constexpr char installedDataDir[] = TORUS_DATA_DIR;
inline constexpr char titleImage[] = "Res/title.png";
inline constexpr char playButtonImage[] = "Res/playButton.png";
inline constexpr char columnImage[] = "Res/column.png";
inline constexpr char backgroundImage[] = "Res/background.png";
inline constexpr char fontFile[] = "Res/Roboto-Black.ttf";

// --version, and --help after the usage, written on standard output. The usage alone goes to
// standard error, with exit status 2, for any other argument.
inline constexpr char version[] = "torus-life " GOL_VERSION "\n";
inline constexpr char usage[] = "Usage: torus-life\n"
                                "       torus-life --help | --version\n";
inline constexpr char help[] =
    "\n"
    "Conway's Game of Life (B3/S23), full screen, on a map whose opposite edges are joined.\n"
    "Any other argument is refused: the usage is written on standard error, exit status 2.\n"
    "\n"
    "Menu:\n"
    "  Up / Down      map size + 1 / - 1 (20 at first)\n"
    "  x              quit\n"
    "  any other key  start the game on an empty map of that size\n"
    "Game:\n"
    "  left button    toggle the cell under the pointer\n"
    "  Right arrow    next generation (held, it repeats)\n"
    "  s              write the map to map.txt in the working directory\n"
    "  x              quit\n"
    "\n"
    "Each image and the font are read from the first of these Res/ folders that holds it:\n"
    "  Res/ in the working directory\n"
    "  Res/ beside the executable\n"
    "  ../share/torus-life/Res/ beside the executable (where it is installed)\n"
    "  " TORUS_DATA_DIR "/Res/\n"
    "\n"
    "With no display to show the window on, the program ends with status 1; a headless SDL\n"
    "video driver (offscreen, dummy) is used only when SDL_VIDEODRIVER names it.\n"
    "\n"
    "Manual page: man 6 torus-life\n"
    "Example patterns, which bounded-life opens: ";

} // namespace texts
