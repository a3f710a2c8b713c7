// The includes between a program's own files run one way. A module is a .cpp with its .h (or a
// header alone); a module uses another when either of its files includes the other's header.
// Modules that use each other, two of them or round a longer loop, are one idea split or ideas
// tangled, so each loop found is named, for both programs' folders. A scratch folder with such
// loops shows that the scan finds them.
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Uses = std::map<std::string, std::set<std::string>>;

// The header named by a line `#include "name.h"` of the same folder, as `name`; empty for any
// other line.
std::string includedModule(const std::string& line) {
    const auto after = [&](std::size_t from, std::string_view word) {
        from = line.find_first_not_of(" \t", from);
        return from != std::string::npos && line.compare(from, word.size(), word) == 0
                   ? from + word.size()
                   : std::string::npos;
    };
    std::size_t at = after(0, "#");
    if (at != std::string::npos)
        at = after(at, "include");
    if (at != std::string::npos)
        at = after(at, "\"");
    if (at == std::string::npos)
        return {};
    const std::size_t end = line.find('"', at);
    if (end == std::string::npos)
        return {};
    const std::string name = line.substr(at, end - at);
    if (name.find('/') != std::string::npos || name.size() < 3 ||
        name.compare(name.size() - 2, 2, ".h") != 0)
        return {};
    return name.substr(0, name.size() - 2);
}

// The modules of `folder` (its own files, not its subfolders) and the headers of that folder
// each one includes with quotes.
Uses usesIn(const fs::path& folder) {
    Uses uses;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h"))
            continue;
        const std::string module = file.stem().string();
        auto& used = uses[module];
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (const std::string other = includedModule(line); !other.empty() && other != module)
                used.insert(other);
    }
    return uses;
}

// Each loop of modules that use one another in turn, as "a -> b -> a", named once from the
// first of its modules in name order.
std::vector<std::string> loopsIn(const fs::path& folder) {
    const Uses uses = usesIn(folder);
    std::vector<std::string> loops;
    std::vector<std::string> path;
    // Walks on from the last module of `path` to modules named after its first, so that each
    // loop is found from its first module only, and reports every way back to that first one.
    const auto walk = [&](const auto& self) -> void {
        const auto found = uses.find(path.back());
        if (found == uses.end())
            return;
        for (const auto& next : found->second) {
            if (next == path.front()) {
                std::string loop;
                for (const auto& module : path)
                    loop += module + " -> ";
                loops.push_back(loop + next);
            } else if (next > path.front() && uses.count(next) != 0 &&
                       std::find(path.begin(), path.end(), next) == path.end()) {
                path.push_back(next);
                self(self);
                path.pop_back();
            }
        }
    };
    for (const auto& entry : uses) {
        path = {entry.first};
        walk(walk);
    }
    return loops;
}

std::string joined(const std::vector<std::string>& pairs) {
    std::string text;
    for (const auto& pair : pairs)
        text += "\n  " + pair;
    return text;
}

TEST(ProgramIncludes, RunOneWayBetweenEachProgramsFiles) {
    for (const char* program : {"bounded-life", "torus-life"}) {
        SCOPED_TRACE(program);
        const fs::path folder = fs::path(SOURCE_DIR) / program;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        const auto loops = loopsIn(folder);
        EXPECT_TRUE(loops.empty())
            << "modules that include one another in a loop:" << joined(loops);
    }
}

// a.cpp uses b and d; b's header uses a, through a directive written with spaces. d names an
// a.h only in angle brackets and in a subfolder, which are not this folder's a, and c uses a
// and b one way: only a and b make a loop. e, f and g use one another round a loop of three.
TEST(ProgramIncludes, ScanNamesEachLoopOfIncludes) {
    const fs::path folder = scratch::makeDir("includes");
    ASSERT_FALSE(folder.empty());
    scratch::writeFile(folder / "a.h", "#pragma once\n");
    scratch::writeFile(folder / "a.cpp",
                       "#include \"a.h\"\n\n#include \"b.h\"\n#include \"d.h\"\n");
    scratch::writeFile(folder / "b.h", "#pragma once\n  #  include \"a.h\"\n");
    scratch::writeFile(folder / "b.cpp", "#include \"b.h\"\n");
    scratch::writeFile(folder / "c.cpp", "#include \"a.h\"\n#include \"b.h\"\n");
    scratch::writeFile(folder / "d.cpp", "#include \"d.h\"\n#include <a.h>\n#include \"x/a.h\"\n");
    scratch::writeFile(folder / "d.h", "#pragma once\n");
    scratch::writeFile(folder / "e.cpp", "#include \"f.h\"\n");
    scratch::writeFile(folder / "f.cpp", "#include \"g.h\"\n");
    scratch::writeFile(folder / "g.h", "#pragma once\n#include \"e.h\"\n");
    EXPECT_EQ(loopsIn(folder), (std::vector<std::string>{"a -> b -> a", "e -> f -> g -> e"}));
    fs::remove_all(folder);
}

} // namespace
