/*
 * Converts UTF-8 text to printable ASCII names. NextCode decodes one code point at a time and
 * Plain maps it to its plain form, or to nothing. PlainName joins those forms. TypedName first
 * refuses text that has any unmapped code point, then fits the plain text to NameLength.
 */
#include "ground/typed_name.h"

#include <array>

#include "memory/patch_structures.h"

namespace melkora {

namespace {

// Plain letters of U+00C0..U+00FF and U+0100..U+017F, one character each;
// '*' marks the code points whose plain form has two letters.
constexpr std::string_view Latin1 = "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY**aaaaaa*ceeeeiiiidnooooo/ouuuuy*y";
constexpr std::string_view LatinA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTt"
    "UuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(Latin1.size() == 64 && LatinA.size() == 128);

struct Wide {
    char32_t code;
    std::string_view plain;
};
constexpr std::array<Wide, 18> Others{{
    {0xC6, "AE"},   {0xDE, "Th"},   {0xDF, "ss"},   {0xE6, "ae"},   {0xFE, "th"},  {0x132, "IJ"},
    {0x133, "ij"},  {0x152, "OE"},  {0x153, "oe"},  {0xA0, " "},    {0x2018, "'"}, {0x2019, "'"},
    {0x201C, "\""}, {0x201D, "\""}, {0x2013, "-"},  {0x2014, "-"},  {0x2026, "..."}, {0xB4, "'"},
}};

// The next code point of UTF-8 text from `i` on (U+FFFD for a broken sequence).
char32_t NextCode(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    // The lead byte keeps 6 minus `more` bits. For C3 A9, `more` is 1, code starts as C3 & 1F = 3
    // and ends as (3 << 6) | 29 = E9. A broken sequence gives U+FFFD, which no table maps. `i`
    // then stays on the bad byte, which is read again as a lead byte.
    char32_t code = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

// The plain form of one code point; empty when it has none.
std::string_view Plain(char32_t code, char& single) {
    if (code >= 32 && code <= 126) {
        single = static_cast<char>(code);
        return {&single, 1};
    }
    // Others is searched before the Latin tables, so it supplies the two-letter forms marked '*'
    // there and code points outside U+00C0..U+017F. A returned view into `single` lives only as
    // long as the caller's char.
    for (const Wide& w : Others)
        if (w.code == code) return w.plain;
    if (code >= 0xC0 && code <= 0xFF) single = Latin1[code - 0xC0];
    else if (code >= 0x100 && code <= 0x17F) single = LatinA[code - 0x100];
    else return {};
    return {&single, 1};
}

}  // namespace

std::string PlainName(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char single = 0;
        out += Plain(NextCode(text, i), single);
    }
    return out;
}

bool IsPlainName(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
    return true;
}

std::optional<std::string> TypedName(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char single = 0;
        if (Plain(NextCode(text, i), single).empty()) return std::nullopt;
    }
    // The cut comes after expansion, so a two-letter form takes two places. Empty text gives a
    // name of blanks only.
    std::string name = PlainName(text).substr(0, NameLength);
    name.resize(NameLength, ' ');
    return name;
}

}  // namespace melkora
