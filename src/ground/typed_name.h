// A name as the user types it (a rename box, the command line).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace melkora {

// The UTF-8 text in plain ASCII (32..126): accented Latin letters become their
// plain letters ("Café" -> "Cafe", "Straße" -> "Strasse"), typographic quotes,
// dashes and the no-break space their ASCII forms; any other character is
// left out. Names travel in messages whose bytes are 7-bit.
std::string PlainName(std::string_view text);

// True when PlainName keeps every character of `text` as it is.
bool IsPlainName(std::string_view text);

// The text in plain ASCII (as PlainName) left-justified into the 12
// characters of a name: cut, or padded with blanks. Nothing when a
// character has no plain form: such a name is refused rather than sent.
std::optional<std::string> TypedName(std::string_view text);

}  // namespace melkora
