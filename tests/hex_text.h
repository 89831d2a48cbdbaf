// A message as the tests compare it: upper-case hex bytes separated by
// blanks, "F0 41 10 ... F7".
#pragma once

#include <cstdio>
#include <string>

#include "ground/images.h"

namespace melkora::testing {

inline std::string Hex(const Bytes& m) {
    std::string s;
    char b[4];
    for (std::uint8_t x : m) {
        std::snprintf(b, sizeof b, "%s%02X", s.empty() ? "" : " ", x);
        s += b;
    }
    return s;
}

}  // namespace melkora::testing
