// The map file: its exact bytes, replacement of an earlier file, and the ways writing can
// fail without losing the file that was there.
#include "picture.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class MapFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = scratch::makeDir("torus-map");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(MapFile, HoldsOneLineOfValuesAndSpacesPerRow) {
    loadPicture({"...", "OOO", "..."});
    const fs::path file = dir / "map.txt";
    EXPECT_EQ(writeMap(file.string()), "");
    EXPECT_EQ(scratch::readFile(file), "0 0 0 \n1 1 1 \n0 0 0 \n");
}

TEST_F(MapFile, NewMapIsAllDead) {
    MAPSIZE = 20;
    initMap();
    const fs::path file = dir / "map.txt";
    EXPECT_EQ(writeMap(file.string()), "");
    EXPECT_EQ(scratch::readFile(file), mapFileOf(Picture(20, std::string(20, '.'))));
}

TEST_F(MapFile, SecondWriteReplacesTheFirst) {
    const fs::path file = dir / "map.txt";
    loadPicture({"O..", ".O.", "..O"});
    ASSERT_EQ(writeMap(file.string()), "");
    loadPicture({".O", "O."});
    EXPECT_EQ(writeMap(file.string()), "");
    EXPECT_EQ(scratch::readFile(file), "0 1 \n1 0 \n");
    EXPECT_FALSE(fs::exists(dir / "map.txt.tmp"));
}

struct FailureCase {
    const char* name;
    // Prepares the directory; returns the path to write to.
    fs::path (*prepare)(const fs::path& dir);
    int error;
};

const FailureCase failureCases[] = {
    {"folder does not exist", [](const fs::path& dir) { return dir / "missing" / "map.txt"; },
     ENOENT},
    {"map.txt is a folder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "map.txt");
         scratch::writeFile(dir / "map.txt" / "keep", "kept");
         return dir / "map.txt";
     },
     EISDIR},
    {"disk is full",
     [](const fs::path& dir) {
         scratch::writeFile(dir / "map.txt", "earlier map\n");
         fs::create_symlink("/dev/full", dir / "map.txt.tmp");
         return dir / "map.txt";
     },
     ENOSPC},
};

TEST_F(MapFile, FailureGivesAReasonAndKeepsTheEarlierFile) {
    loadPicture({"OO", "OO"});
    for (const FailureCase& c : failureCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path path = c.prepare(dir);
        const bool hadFile = fs::is_regular_file(path);
        const std::string before = hadFile ? scratch::readFile(path) : "";

        EXPECT_EQ(writeMap(path.string()), std::strerror(c.error));
        if (hadFile) {
            EXPECT_EQ(scratch::readFile(path), before);
        }
        if (fs::is_directory(path)) {
            EXPECT_EQ(scratch::readFile(path / "keep"), "kept");
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".tmp")));
    }
}

} // namespace
