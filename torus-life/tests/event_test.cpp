// The menu and game handlers fed real SDL events through SDL's own queue, on a 1920 x 1080
// screen.
#include "gest_event.h"
#include "picture.h"
#include "render.h"
#include "run_state.h"
#include "scratch_files.h"
#include "sdl_events.h"
#include "texts.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Only queues the event. Nothing reacts until a test calls gestMenu or gestGame, so several pushes
// in a row reach one handler call in the order they were pushed.
void pushKey(SDL_Keycode key) {
    pushEvent(keyDown(key));
}

void pushClick(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    pushEvent(buttonDown(x, y, button));
}

// The handlers work on globals (map, MAPSIZE, game_state, running, stable, ScreenDimension) and on
// SDL's process-wide queue, so state would leak from test to test without a reset.
class Events : public ::testing::Test {
  protected:
    // Starts only SDL's event subsystem, once for the suite; the fixture opens no window.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    // Puts back the start state: an empty queue, the menu (game_state 0), size 20 and no map.
    // MenuKeys also calls it directly, once per table row, so it must stay repeatable within a
    // test.
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ScreenDimension.w = 1920;
        ScreenDimension.h = 1080;
        running = 1;
        game_state = 0;
        stable = 0;
        MAPSIZE = 20;
        map.clear();
    }
};

struct MenuCase {
    const char* name;
    int32_t startSize;
    // All of these are queued first and then handled by a single gestMenu call.
    std::vector<SDL_Keycode> keys;
    int32_t size;
    int32_t state;
    int32_t stillRunning;
};

// Each Up or Down moves the size by one, so 19 Downs take 20 to 1. The limit rows push past the
// end: 25 Downs would reach -5 and four Ups from 1078 would reach 1082, but the size must hold at
// 1 and at the screen height, 1080.
const std::vector<MenuCase> menuCases = {
    {"Down 19 times shows 1", 20, std::vector<SDL_Keycode>(19, SDLK_DOWN), 1, 0, 1},
    {"Down stops at 1", 20, std::vector<SDL_Keycode>(25, SDLK_DOWN), 1, 0, 1},
    {"Up 5 times shows 25", 20, std::vector<SDL_Keycode>(5, SDLK_UP), 25, 0, 1},
    {"Up stops at the screen height", 1078, std::vector<SDL_Keycode>(4, SDLK_UP), 1080, 0, 1},
    {"x quits", 20, {SDLK_x}, 20, 0, 0},
    {"Return starts", 20, {SDLK_RETURN}, 20, 1, 1},
    {"Space starts", 20, {SDLK_SPACE}, 20, 1, 1},
    {"a letter starts", 20, {SDLK_a}, 20, 1, 1},
    {"Escape starts", 20, {SDLK_ESCAPE}, 20, 1, 1},
    {"Left starts", 20, {SDLK_LEFT}, 20, 1, 1},
    {"Right starts", 20, {SDLK_RIGHT}, 20, 1, 1},
    {"Shift alone starts", 20, {SDLK_LSHIFT}, 20, 1, 1},
    {"Down 19 times then a start key gives a 1 x 1 game", 20,
     [] {
         // A braced list cannot repeat a key 19 times and then add another, so a lambda called on
         // the spot builds the vector.
         std::vector<SDL_Keycode> keys(19, SDLK_DOWN);
         keys.push_back(SDLK_RETURN);
         return keys;
     }(),
     1, 1, 1},
};

TEST_F(Events, MenuKeys) {
    for (const MenuCase& c : menuCases) {
        SCOPED_TRACE(c.name);
        // The row before may have left a filled map, game_state 1 or running 0, and gtest runs the
        // fixture's SetUp only once for the whole loop.
        SetUp();
        MAPSIZE = c.startSize;
        for (SDL_Keycode key : c.keys)
            pushKey(key);
        gestMenu();
        EXPECT_EQ(MAPSIZE, c.size);
        EXPECT_EQ(game_state, c.state);
        EXPECT_EQ(running, c.stillRunning);
        // Starting the game is what creates the map: size rows of size dead cells. While the menu
        // is still showing, even at a changed size, the map must stay empty.
        if (c.state == 1) {
            EXPECT_EQ(currentPicture(), Picture(static_cast<size_t>(c.size),
                                                std::string(static_cast<size_t>(c.size), '.')));
        } else {
            EXPECT_TRUE(map.empty()) << "no map before the game starts";
        }
    }
}

TEST_F(Events, MenuQuitsOnQuitEventAndIgnoresClicks) {
    pushClick(960, 540);
    gestMenu();
    EXPECT_EQ(game_state, 0);
    EXPECT_EQ(running, 1);
    pushEvent(quitEvent());
    gestMenu();
    EXPECT_EQ(running, 0);
    EXPECT_TRUE(map.empty());
}

// The menu must stop reading at the key that starts the game. One Up and two Downs follow Return
// so that they cannot cancel out: taken as menu keys they would turn 20 into 19.
TEST_F(Events, EventsBehindTheStartKeyAreLeftForTheGame) {
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_x})
        pushKey(key);
    gestMenu();
    EXPECT_EQ(game_state, 1);
    EXPECT_EQ(MAPSIZE, 20);
    EXPECT_EQ(map.size(), 20u);
    // Five keys were pushed and Return was consumed, which leaves four. This has to be checked
    // before gestGame reads them.
    EXPECT_EQ(queuedEvents(), 4);
    gestGame();
    EXPECT_EQ(MAPSIZE, 20) << "the game does not resize the map";
    EXPECT_EQ(running, 0) << "the queued x is the game's";
}

struct ClickCase {
    const char* name;
    int32_t size;
    int x, y;
    Uint8 button;
    int row, col; // -1: nothing changes
};

// The grid is centred: at size 20 it spans x 420 to 1499. The middle cell row clicks x = 851, and
// (851 - 420) / 54 rounds down to column 7; y = 162 is the first pixel of row 3.
const ClickCase clickCases[] = {
    {"left edge of the grid, top row", 20, 420, 0, SDL_BUTTON_LEFT, 0, 0},
    {"last pixel of the grid", 20, 1499, 1079, SDL_BUTTON_LEFT, 19, 19},
    {"inside a middle cell", 20, 420 + 54 * 7 + 53, 54 * 3, SDL_BUTTON_LEFT, 3, 7},
    {"just left of the grid", 20, 419, 500, SDL_BUTTON_LEFT, -1, -1},
    {"just right of the grid", 20, 1500, 500, SDL_BUTTON_LEFT, -1, -1},
    {"right button", 20, 960, 540, SDL_BUTTON_RIGHT, -1, -1},
    {"middle button", 20, 960, 540, SDL_BUTTON_MIDDLE, -1, -1},
    {"size 7: last row", 7, 421 + 1077, 1077, SDL_BUTTON_LEFT, 6, 6},
    {"size 7: strip below the grid", 7, 960, 1078, SDL_BUTTON_LEFT, -1, -1},
    {"size 7: first column", 7, 421, 0, SDL_BUTTON_LEFT, 0, 0},
    {"size 7: left of the grid", 7, 420, 0, SDL_BUTTON_LEFT, -1, -1},
    {"size 1: far corner", 1, 1499, 1079, SDL_BUTTON_LEFT, 0, 0},
    {"size 1: beside the grid", 1, 1500, 0, SDL_BUTTON_LEFT, -1, -1},
};

TEST_F(Events, ClicksToggleTheCellUnderThePointer) {
    for (const ClickCase& c : clickCases) {
        SCOPED_TRACE(c.name);
        // A fresh map each row: one left behind by a larger row would take a click beyond this
        // map's last row without a sound.
        std::vector<int32_t*>().swap(map);
        const Picture empty(static_cast<size_t>(c.size),
                            std::string(static_cast<size_t>(c.size), '.'));
        loadPicture(empty);
        game_state = 1;
        Picture expected = empty;
        // For a row of -1 the expected picture stays empty, so the same comparison also proves
        // that the click changed nothing.
        if (c.row >= 0)
            expected[static_cast<size_t>(c.row)][static_cast<size_t>(c.col)] = 'O';
        pushClick(c.x, c.y, c.button);
        gestGame();
        EXPECT_EQ(currentPicture(), expected);
        pushClick(c.x, c.y, c.button);
        gestGame();
        EXPECT_EQ(currentPicture(), empty) << "a second click toggles back";
    }
}

// The mapping itself at the edges of the grid, on a 1920 x 1080 screen: sizes 20 (54-pixel
// cells from x = 420), 7 (154-pixel cells from x = 421, a 2-pixel strip below the grid) and 1
// (one 1080-pixel cell from x = 420), and a 1000-pixel-high portrait screen where the grid of
// size 10 starts left of the screen, at x = -200.
TEST(ClickMapping, EdgePixelsOfTheGrid) {
    // The cell is the screen height divided by the size, rounded down; side is cell times size,
    // and left is half of what remains of the width. For size 7: 1080 / 7 gives 154, 154 * 7 =
    // 1078, (1920 - 1078) / 2 = 421.
    const struct {
        int32_t w, h, size;
        MapGeometry geometry;
    } geometries[] = {
        {1920, 1080, 20, {54, 1080, 420}},
        {1920, 1080, 7, {154, 1078, 421}},
        {1920, 1080, 1, {1080, 1080, 420}},
        {600, 1000, 10, {100, 1000, -200}},
    };
    for (const auto& c : geometries) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << ", size " << c.size);
        const MapGeometry g = mapGeometry(c.w, c.h, c.size);
        EXPECT_EQ(g.cell, c.geometry.cell);
        EXPECT_EQ(g.side, c.geometry.side);
        EXPECT_EQ(g.left, c.geometry.left);
    }
    // The geometries are literals, not results of mapGeometry, so a failure here points at cellAt
    // alone. Pixels just outside matter because C++ division truncates toward zero: (419 - 420) /
    // 54 is 0, which would pass for column 0. In the portrait rows x = 0 lies 200 pixels into the
    // grid, hence column 2.
    const struct {
        const char* name;
        MapGeometry geometry;
        int32_t x, y;
        int32_t row, col; // -1: no cell
    } pixels[] = {
        {"size 20: first pixel", {54, 1080, 420}, 420, 0, 0, 0},
        {"size 20: last pixel", {54, 1080, 420}, 1499, 1079, 19, 19},
        {"size 20: first pixel of cell (1, 1)", {54, 1080, 420}, 474, 54, 1, 1},
        {"size 20: last pixel of cell (0, 0)", {54, 1080, 420}, 473, 53, 0, 0},
        {"size 20: left of the grid", {54, 1080, 420}, 419, 0, -1, -1},
        {"size 20: right of the grid", {54, 1080, 420}, 1500, 1079, -1, -1},
        {"size 20: below the screen", {54, 1080, 420}, 420, 1080, -1, -1},
        {"size 20: above the screen", {54, 1080, 420}, 420, -1, -1, -1},
        {"size 7: first pixel", {154, 1078, 421}, 421, 0, 0, 0},
        {"size 7: last pixel", {154, 1078, 421}, 1498, 1077, 6, 6},
        {"size 7: left of the grid", {154, 1078, 421}, 420, 0, -1, -1},
        {"size 7: right of the grid", {154, 1078, 421}, 1499, 0, -1, -1},
        {"size 7: first row of the strip below", {154, 1078, 421}, 421, 1078, -1, -1},
        {"size 7: last row of the strip below", {154, 1078, 421}, 1498, 1079, -1, -1},
        {"size 1: far corner", {1080, 1080, 420}, 1499, 1079, 0, 0},
        {"size 1: beside the grid", {1080, 1080, 420}, 1500, 0, -1, -1},
        {"portrait: first pixel on screen", {100, 1000, -200}, 0, 0, 0, 2},
        {"portrait: last pixel on screen", {100, 1000, -200}, 599, 999, 9, 7},
    };
    for (const auto& c : pixels) {
        SCOPED_TRACE(c.name);
        const std::optional<CellPosition> cell = cellAt(c.geometry, c.x, c.y);
        EXPECT_EQ(cell.has_value(), c.row >= 0);
        // EXPECT_EQ does not stop the test, so the optional is checked again before it is
        // dereferenced.
        if (cell && c.row >= 0) {
            EXPECT_EQ(cell->row, c.row);
            EXPECT_EQ(cell->col, c.col);
        }
    }
}

TEST_F(Events, RightArrowStepsAndOtherKeysDoNothing) {
    loadPicture({".....", "..O..", "..O..", "..O..", "....."});
    game_state = 1;
    for (SDL_Keycode key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RETURN, SDLK_a})
        pushKey(key);
    gestGame();
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(currentPicture(), (Picture{".....", "..O..", "..O..", "..O..", "....."}));
    pushKey(SDLK_RIGHT);
    gestGame();
    // One generation turns the upright bar flat: its ends have one neighbour each and die, while
    // the cells left and right of the centre have three and are born.
    EXPECT_EQ(currentPicture(), (Picture{".....", ".....", ".OOO.", ".....", "....."}));
    EXPECT_EQ(running, 1);
}

TEST_F(Events, GameEndsOnXOrQuit) {
    for (bool byQuitEvent : {false, true}) {
        SCOPED_TRACE(byQuitEvent ? "quit event" : "x");
        loadPicture({"..", ".."});
        game_state = 1;
        // The first round leaves running at 0, which would let the second pass without its event
        // being handled.
        running = 1;
        if (byQuitEvent)
            pushEvent(quitEvent());
        else
            pushKey(SDLK_x);
        gestGame();
        EXPECT_EQ(running, 0);
    }
}

// Runs the test body in a fresh working directory, where s writes its map.txt.
class Saving : public Events {
  protected:
    // home is recorded before the assertion because gtest calls TearDown even when SetUp fails
    // fatally. game_state is set after Events::SetUp, which resets it to 0.
    void SetUp() override {
        Events::SetUp();
        home = fs::current_path();
        dir = scratch::makeDir("torus-save");
        ASSERT_FALSE(dir.empty());
        fs::current_path(dir);
        game_state = 1;
    }
    void TearDown() override {
        // Step out of the directory before deleting it, or the process would be left without a
        // valid working directory for the tests that follow.
        fs::current_path(home);
        fs::remove_all(dir);
    }
    fs::path home, dir;
};

TEST_F(Saving, SWritesMapTxtAndSaysSo) {
    const Picture glider{".O...", "..O..", "OOO..", ".....", "....."};
    loadPicture(glider);
    testing::internal::CaptureStdout();
    pushKey(SDLK_s);
    gestGame();
    // Spelled out: the words the user reads, whatever the program's own constant says.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saved map to map.txt\n");
    EXPECT_EQ(scratch::readFile(texts::mapFile), mapFileOf(glider));
}

TEST_F(Saving, FailedSaveGivesTheReasonAndNoSavedLine) {
    // A directory already holding the file's name makes opening it for writing fail, whatever the
    // user's permissions.
    fs::create_directory(texts::mapFile);
    loadPicture({"O.", ".O"});
    testing::internal::CaptureStdout();
    pushKey(SDLK_s);
    gestGame();
    // The whole output is compared, so a "Saved" line printed next to the error would fail too.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Couldn't save map to map.txt: Is a directory\n");
    EXPECT_TRUE(fs::is_directory(texts::mapFile));
}

} // namespace
