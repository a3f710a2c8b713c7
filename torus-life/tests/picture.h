// Maps drawn as rows of '.' (dead) and 'O' (live), so a fixture shows its pattern.
#pragma once

#include "map.h"

#include <string>
#include <vector>

using Picture = std::vector<std::string>;

// Makes a new map the size of `p` holding its pattern.
inline void loadPicture(const Picture& p) {
    MAPSIZE = static_cast<int32_t>(p.size());
    initMap();
    for (size_t row = 0; row < p.size(); ++row)
        for (size_t col = 0; col < p.size(); ++col)
            map[row][col] = p[row][col] == 'O' ? 1 : 0;
}

inline Picture currentPicture() {
    Picture p(map.size(), std::string(map.size(), '.'));
    for (size_t row = 0; row < map.size(); ++row)
        for (size_t col = 0; col < map.size(); ++col)
            if (map[row][col] == 1)
                p[row][col] = 'O';
    return p;
}

// The map file a picture is saved as: "%d " per cell, a line feed per row.
inline std::string mapFileOf(const Picture& p) {
    std::string text;
    for (const std::string& row : p) {
        for (char c : row)
            text += c == 'O' ? "1 " : "0 ";
        text += '\n';
    }
    return text;
}
