/*
 * Checks how typed UTF-8 text becomes an instrument name. TypedName gives twelve plain printable
 * ASCII characters, left-justified with blanks or cut at twelve. It first turns accented letters
 * and typographic marks into plain forms, and refuses the whole text when any character has none.
 * PlainName instead drops such characters and pads nothing, so a leading note sign leaves its
 * following blank in place.
 */
#include <gtest/gtest.h>

#include "ground/typed_name.h"

using namespace melkora;

TEST(TypedName, PlainAsciiLeftJustifiedIntoTwelveCharactersOrRefused) {
    const struct {
        const char* typed;
        std::optional<std::string> name;
    } cases[] = {
        {"Strings", "Strings     "},
        {"A much longer name", "A much longe"},
        {"", "            "},
        {" ~!", " ~!         "},
        {"Pian\xC3\xB6", "Piano       "},                   // "Pianö"
        {"Caf\xC3\xA9 \xC5\x81\xC3\xB3""d\xC5\xBA", "Cafe Lodz   "},  // "Café Łódź"
        {"Stra\xC3\x9F""e \xC3\x86", "Strasse AE  "},       // "Straße Æ"
        {"\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x93", "\"Hi\" -      "},
        {"Bass \xE2\x99\xAA", std::nullopt},                 // a note sign has no plain form
        {"Pian\xC3", std::nullopt},                          // a broken sequence
        {"Tab\tbed", std::nullopt},
        {"Del\x7F", std::nullopt},
    };
    // An empty text still yields twelve blanks; a failing case prints its input, since all cases
    // share this one loop.
    for (const auto& c : cases) EXPECT_EQ(TypedName(c.typed), c.name) << c.typed;
}

TEST(TypedName, PlainNameLeavesOutWhatHasNoPlainForm) {
    EXPECT_EQ(PlainName("\xE2\x99\xAA Bass \xC3\xA9t\xC3\xA9"), " Bass ete");
    EXPECT_TRUE(IsPlainName("Bass ete"));
    EXPECT_FALSE(IsPlainName("Bass \xC3\xA9t\xC3\xA9"));
}
