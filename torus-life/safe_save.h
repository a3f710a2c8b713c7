// Saving a whole file at once, as torus-life saves its map: every save that says it succeeded
// left all of the new contents in the file, and every failure leaves the file that was there
// as it was, with everything its user set on it.
#pragma once

#include <string>
#include <string_view>

// Writes `contents` to `path`. A regular file of the user's own, with one name, in a folder
// where the user may make files, is replaced at once by a new file that has no name until it
// is whole and on the disk; the new one keeps its group, mode, ACL and user.* attributes, and
// two saves at once leave one whole file. Anything else that a plain open could write (a link,
// which is followed, a file of another owner or with other names, one with attributes a new
// file cannot be given, one in a folder the user may not write) is written in place, through
// the kernel's open with its protections against planted links: its old contents are copied
// first to `path` with ".old" added, on the disk, removed once the new contents are, and put
// back when the write fails. A new file gets what a plain open would give it. Returns an empty
// string when the file is complete and on the disk, else the reason it is not; `remark`, when
// given, receives what the save's line adds for a file written in place (where the old
// contents were kept, or why no copy could be made), and stays empty otherwise.
[[nodiscard]] std::string saveSafely(const std::string& path, std::string_view contents,
                                     std::string* remark = nullptr);
