// The run flag and the screen state; main sets them before either thread starts.
#include "run_state.h"

std::atomic<int32_t> running{0};
std::atomic<int32_t> game_state{0};
