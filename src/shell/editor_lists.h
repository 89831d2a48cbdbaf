// The value lists and the wave lists together, as the parameter tables see
// them: the internal waves come with the value lists, the expansion-board and
// sample waves with the name catalogues.
#pragma once

#include "catalogues/value_lists.h"
#include "library/preset_catalogues.h"

namespace melkora {

class EditorLists : public ListSource {
public:
    EditorLists(const ValueLists& values, const PresetCatalogues& catalogues)
        : values_(values), catalogues_(catalogues) {}

    const TextList& list(ListId id) const override { return values_.list(id); }
    const std::string& waveName(int groupType, int number) const override {
        return waveList(groupType).name(number);
    }

    // The wave list of a group type: 0 internal, 1 SR-JV80 boards, 2 SRX
    // boards, 3 samples; any other type gives an empty list.
    const WaveList& waveList(int groupType) const;

private:
    const ValueLists& values_;
    const PresetCatalogues& catalogues_;
};

}  // namespace melkora
