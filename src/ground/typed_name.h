// A name as the user types it (a rename box, the command line).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace melkora {

// The text left-justified into the 12 characters of a name: cut, or padded
// with blanks. Nothing when a character is not printable ASCII (32..126):
// such a name is refused rather than sent, since a byte above 7F breaks the
// message that carries it. `text` is UTF-8.
std::optional<std::string> TypedName(std::string_view text);

}  // namespace melkora
