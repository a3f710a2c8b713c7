// Expanding a gzip file with zlib's inflate, a slice of output at a time into the result, so
// that the bound is checked before each slice is written and memory never runs past it.
#include "gzip.h"

#include "formate.h"
#include "messages.h"

#include <algorithm>
#include <zlib.h>

namespace {

// zlib's window of 32 KiB, with its gzip header and trailer expected, not guessed.
constexpr int fenetreGzip = 16 + MAX_WBITS;
constexpr std::size_t trancheSortie = 1 << 20;

// Frees zlib's state on every way out.
struct Inflation {
    z_stream flux{};
    bool pret = inflateInit2(&flux, fenetreGzip) == Z_OK;
    ~Inflation() {
        if (pret)
            inflateEnd(&flux);
    }
};

} // namespace

std::string decompresseGzip(std::string_view compresse, const char* chemin, std::int64_t octetsMax,
                            std::string& contenu) {
    Inflation inflation;
    if (!inflation.pret)
        return formate(msgGzipMemoire, chemin);
    z_stream& flux = inflation.flux;
    // Bytef is unsigned; zlib reads the input without writing it. The file bound keeps the
    // input and the output within zlib's 32-bit counts, on 32-bit machines too.
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compresse.data()));
    flux.avail_in = static_cast<uInt>(compresse.size());
    // One byte past the bound tells a too long expansion apart.
    const auto borne = static_cast<std::size_t>(octetsMax) + 1;
    contenu.clear();
    std::size_t ecrits = 0;
    for (;;) {
        if (ecrits == contenu.size())
            contenu.resize(std::min(borne, std::max(2 * ecrits, trancheSortie)));
        flux.next_out = reinterpret_cast<Bytef*>(contenu.data() + ecrits);
        flux.avail_out = static_cast<uInt>(contenu.size() - ecrits);
        const int code = inflate(&flux, Z_NO_FLUSH);
        ecrits = contenu.size() - flux.avail_out;
        if (ecrits == borne)
            return formate(msgGzipTropGrand, chemin, static_cast<long long>(octetsMax));
        if (code == Z_STREAM_END) {
            if (flux.avail_in == 0)
                break;
            // Members joined end to end expand to their contents joined, as with gunzip; any
            // other bytes after a member fail the next member's header check.
            inflateReset(&flux);
            continue;
        }
        if (code == Z_MEM_ERROR)
            return formate(msgGzipMemoire, chemin);
        // With room left for output, only the end of the input stops inflate short.
        if (code == Z_BUF_ERROR)
            return formate(msgGzipTronque, chemin);
        if (code != Z_OK)
            return formate(msgGzipCorrompu, chemin);
    }
    contenu.resize(ecrits);
    return {};
}
