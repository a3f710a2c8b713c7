// File names as torus-life's messages quote them. A name is whatever bytes the file system
// holds: a line feed in it would split a message and forge a line of its own, an escape
// sequence would reach the terminal, and bytes that are not UTF-8 would garble it.
#pragma once

#include <string>
#include <string_view>

// `name` whole, with its UTF-8 as it is and \xNN for each control byte (C1 controls included)
// and each byte that is not part of a UTF-8 character.
std::string quotedName(std::string_view name);
