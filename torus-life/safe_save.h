// Saving a whole file at once, as torus-life saves its map: either the new contents are all in
// the file, or the file that was there is left as it was.
#pragma once

#include <string>
#include <string_view>

// Writes `contents` to a new file of a unique name beside `path` (beside the file it links to,
// for a symbolic link), renamed over it once complete: an earlier file survives a failure, and
// two saves at once leave one whole file. A `path` that could not be opened for writing is left
// untouched; the new file keeps an existing file's permissions. Returns an empty string when
// the file is complete, else the reason it is not.
[[nodiscard]] std::string saveSafely(const std::string& path, std::string_view contents);
