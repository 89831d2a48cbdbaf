#include <gtest/gtest.h>

#include "ground/typed_name.h"

using namespace melkora;

TEST(TypedName, LeftJustifiedIntoTwelveCharactersOrRefused) {
    const struct {
        const char* typed;
        std::optional<std::string> name;
    } cases[] = {
        {"Strings", "Strings     "},
        {"A much longer name", "A much longe"},
        {"", "            "},
        {" ~!", " ~!         "},
        {"Pian\xC3\xB6", std::nullopt},  // UTF-8 "Pianö"
        {"Tab\tbed", std::nullopt},
        {"Del\x7F", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedName(c.typed), c.name) << c.typed;
}
