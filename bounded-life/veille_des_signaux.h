// While the main thread is held inside SDL, waiting for a display that may never answer or for
// the user to close a message box, nothing of the program runs to answer a signal: SDL's own
// handler only notes SIGINT and SIGTERM for an event loop that is not running yet, and a box
// that SDL shows from a process of its own outlives a program that SIGHUP ends. For that time
// the signals that end a program from outside (Ctrl+C, kill, timeout, a closed terminal) are
// blocked on every thread and taken by a thread of their own, which does what the program
// should.
#pragma once

#include <chrono>
#include <initializer_list>

// Blocks those of `signaux` that the program was not started to ignore and takes them on a
// thread of its own: each that comes is handed to `reaction` there. When `delai` is not zero
// and runs out before leveDelai, `surDelai` runs there instead. Either may end the process.
void commenceVeille(std::initializer_list<int> signaux, void (*reaction)(int signal),
                    std::chrono::milliseconds delai = {}, void (*surDelai)() = nullptr);

// From now on, each signal the watch takes is handed to `reaction` instead.
void changeReaction(void (*reaction)(int signal));

// The time the watch was given no longer runs; signals are still taken.
void leveDelai();

// Ends the watch and unblocks its signals. Returns the first signal it took, or 0.
int termineVeille();

// A reaction that ends the program as the signal would have, had nothing caught it.
void finitCommeLeSignal(int signal);
