// Reading a file named on the command line: once, whole, into memory, before the window opens,
// whatever the name leads to (a regular file, a pipe, a FIFO, /dev/stdin). Classifying and
// loading then work on that copy, so a pipe never loses what a first look took from it and the
// window never waits on a slow writer. Refusals of a file are written here too, so that the
// front end can also show them where standard error is not seen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The largest file any world can need: a level of the largest side (4096) whose every cell is
// the widest 32-bit integer ("-2147483648") followed by a blank, each row ended by CR LF, with
// room for the side and stray blanks. A longer file is refused without being read to its end.
inline constexpr std::int64_t octetsMaxFichier =
    std::int64_t{4096} * 4096 * 12 + std::int64_t{4096} * 2 + 64 * 1024;

// `contenu` is empty exactly when `erreur` is the line for standard error, line feed included,
// that names the file and says why it was not read.
struct LectureFichier {
    std::optional<std::string> contenu;
    std::string erreur;
};

// Reads the whole file `chemin`; a gzip-compressed file is expanded (gzip.h), and a UTF-8
// byte-order mark at the start of what it holds, which some editors write, is dropped, so no
// reader ever sees either.
LectureFichier lisFichierEntier(const char* chemin);

// The system's reason for the error `code`, in French.
std::string raisonSysteme(int code);

// Writes `message` (a whole line) on standard error and keeps it, so that the front end can show
// every refusal of a file together once the command line has been handled.
void signaleRefus(const std::string& message);
const std::string& refusSignales();
// Forgets the refusals kept: those shown are the refusals of one command line.
void oublieRefusSignales();
