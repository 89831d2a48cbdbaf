// The parameters in which two records of a kind differ, named as the
// editor's tables name them, with both value texts.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ground/images.h"
#include "ground/param_table.h"

namespace melkora {

struct ParamDifference {
    std::string block;      // "Common", "Tone 2", "Part 16", "MFX"
    std::string parameter;  // the row's caption, or "offset N" where no row starts
    std::string before, after;
};

// Every parameter whose bytes differ, in record order. A keyboard set that
// follows either record (a performance of the XV-88) is compared too.
std::vector<ParamDifference> RecordDifferences(RecordKind kind, std::span<const std::uint8_t> before,
                                               std::span<const std::uint8_t> after, const ListSource& lists);

}  // namespace melkora
