#include "ground/typed_name.h"

#include "memory/patch_structures.h"

namespace melkora {

std::optional<std::string> TypedName(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return std::nullopt;
    std::string name(text.substr(0, NameLength));
    name.resize(NameLength, ' ');
    return name;
}

}  // namespace melkora
