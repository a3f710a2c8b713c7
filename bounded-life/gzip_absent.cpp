// The cores built alone, for machines that have no zlib: a compressed file is refused with the
// line that says this build does not expand it.
#include "gzip.h"

#include "formate.h"
#include "messages.h"

std::string decompresseGzip(std::string_view, const char* chemin, std::int64_t, std::string&) {
    return formate(msgGzipNonLu, chemin);
}
