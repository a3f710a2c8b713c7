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

// Set-up failures: written without a line feed, then the program ends with status 1.
inline constexpr char videoFailed[] = "Couldn't create window.";
inline constexpr char windowFailed[] = "Couldn't create window";
inline constexpr char rendererFailed[] = "Couldn't create renderer.";
inline constexpr char threadFailed[] = "Couldn't create thread.";

// Followed by the path and the library's reason, one line per file that is missing.
inline constexpr char loadFailed[] = "Couldn't load ";

inline constexpr char resDir[] = "Res";
inline constexpr char titleImage[] = "Res/title.png";
inline constexpr char playButtonImage[] = "Res/playButton.png";
inline constexpr char columnImage[] = "Res/column.png";
inline constexpr char backgroundImage[] = "Res/background.png";
inline constexpr char fontFile[] = "Res/Roboto-Black.ttf";

} // namespace texts
