// Writes the benchmarks' soup as an RLE pattern for bgolly: soup_rle SIDE ORDER [SUFFIX].
// ORDER is "xy" when the soup's first index is the column (bounded-life's monde[x][y]) and "yx"
// when it is the row (torus-life's map[row][col]). SUFFIX, such as ":P256,256" or ":T256,256",
// is appended to the rule to ask for a bounded grid; a #CXRLE Pos line centres the soup on the
// origin, where such a grid lies.
#include "soup.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Appends one run to the pattern, breaking lines before 70 characters as RLE files do.
void run(std::string& out, std::size_t& width, int count, char tag) {
    const std::string item = (count > 1 ? std::to_string(count) : "") + tag;
    if (width + item.size() > 70) {
        out += '\n';
        width = 0;
    }
    out += item;
    width += item.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const int n = std::stoi(argv[1]);
    const bool columnFirst = std::string(argv[2]) == "xy";
    const std::string suffix = argc > 3 ? argv[3] : "";
    const auto side = static_cast<std::size_t>(n);
    std::vector<char> live(side * side); // [y][x]
    fillSoup(n, [&](int i, int j, int v) {
        const auto x = static_cast<std::size_t>(columnFirst ? i : j);
        const auto y = static_cast<std::size_t>(columnFirst ? j : i);
        live[y * side + x] = static_cast<char>(v);
    });
    std::string out;
    std::size_t width = 0;
    for (std::size_t y = 0; y < side; ++y) {
        const char* row = &live[y * side];
        std::size_t x = 0;
        while (x < side) {
            std::size_t end = x;
            while (end < side && row[end] == row[x])
                ++end;
            if (row[x] != 0 || end < side)
                run(out, width, static_cast<int>(end - x), row[x] != 0 ? 'o' : 'b');
            x = end;
        }
        run(out, width, 1, y + 1 < side ? '$' : '!');
    }
    std::printf("#CXRLE Pos=%d,%d\nx = %d, y = %d, rule = B3/S23%s\n%s\n", -n / 2, -n / 2, n, n,
                suffix.c_str(), out.c_str());
    return 0;
}
