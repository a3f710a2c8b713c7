// gzip files that tests make with zlib: any text compressed as one member, and a bomb, a few
// hundred kilobytes that expand to a long run of one byte, compressed slice by slice so that
// the test never holds the expansion.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace gzip_de_test {

// Feeds `taille` bytes from `morceau` (taken again and again) to a gzip stream at the best
// compression.
inline std::string compresseRepete(std::string_view morceau, std::size_t taille) {
    z_stream flux{};
    if (deflateInit2(&flux, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string sortie;
    char tampon[1 << 16];
    std::size_t donnes = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        std::size_t tranche = 0;
        if (flux.avail_in == 0 && donnes < taille) {
            tranche = std::min(morceau.size(), taille - donnes);
            flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(morceau.data()));
            flux.avail_in = static_cast<uInt>(tranche);
            donnes += tranche;
        }
        flux.next_out = reinterpret_cast<Bytef*>(tampon);
        flux.avail_out = sizeof tampon;
        code = deflate(&flux, donnes == taille ? Z_FINISH : Z_NO_FLUSH);
        sortie.append(tampon, sizeof tampon - flux.avail_out);
    }
    deflateEnd(&flux);
    return sortie;
}

inline std::string compresse(std::string_view texte) {
    return compresseRepete(texte, texte.size());
}

// `taille` bytes of '0', as a level of one huge number would be.
inline std::string bombe(std::size_t taille) {
    static const std::string zeros(1 << 20, '0');
    return compresseRepete(zeros, taille);
}

} // namespace gzip_de_test
