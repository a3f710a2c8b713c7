// Names in messages: UTF-8 as it is, \xNN for control bytes (C1 ones too) and for every byte
// that is no part of a UTF-8 character, so that no name can split a message or reach the
// terminal as an escape sequence.
#include "quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedName, ControlBytesAndWhatIsNotUtf8AreWrittenAsHex) {
    const struct {
        const char* name;
        std::string text;
        std::string quoted;
    } cases[] = {
        {"plain", "Res/title.png", "Res/title.png"},
        {"accents and a CJK character", "été 世/Res", "été 世/Res"},
        {"a four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a line feed", "a\nb", "a\\x0Ab"},
        {"an escape sequence", "\x1B[2J", "\\x1B[2J"},
        {"DEL", "a\x7F", "a\\x7F"},
        {"a C1 control (CSI)", "a\xC2\x9B", "a\\xC2\\x9B"},
        {"the first character past C1", "\xC2\xA0", "\xC2\xA0"},
        {"Latin-1", "caf\xE9", "caf\\xE9"},
        {"a stray continuation byte", "a\x80", "a\\x80"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a character cut short", "a\xE2\x82", "a\\xE2\\x82"},
        {"a NUL", std::string("a\0b", 3), "a\\x00b"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quotedName(c.text), c.quoted);
    }
}

} // namespace
