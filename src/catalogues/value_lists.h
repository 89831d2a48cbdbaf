// The value texts every editor shares: words shown for stored parameter
// values, a few frequency tables and the lists built by rule. Filled once at
// start-up and owned by the Editor; the output-assign list is rebuilt when the
// instrument model changes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/name_files.h"
#include "catalogues/wave_lists.h"

namespace melkora {

using TextList = std::vector<std::string>;
using NumberList = std::vector<int>;

// Entry `index` of a list; an index without an entry gives the empty text.
const std::string& ListText(const TextList& list, int index);

class ValueLists {
public:
    // Fills every list, the output-assign list for "XV-88" and the internal
    // wave list, read from "waves_int.txt" in `resources`.
    explicit ValueLists(const std::filesystem::path& resources = DefaultResourceFolder());

    // Rebuilds the output-assign list for `model` ("XV-88", "XV-3080" or
    // "XV-5080"): 8, 11 or 14 entries, "TONE" always last.
    void rebuildOutputAssignList(std::string_view model);

    // Lists of words, indexed by the stored value.
    TextList PatchCategoryList, BankNameList, PatchRhythmTagList, PatchTypeList, PriorityList;
    TextList PolyMonoList;  // read in reverse by its display rule: a stored 0 shows entry 1
    TextList PortamentoModeList, PortamentoTypeList, PortamentoStartList;
    TextList PatchClockSourceList, RhythmClockSourceList, AssignTypeList, WaveGroupTypeList;
    TextList PanModeList, EnvModeList, DelayModeList, BiasDirectionList, FilterTypeList;
    TextList LfoWaveformList, LfoFadeModeList, OffOnRevList, GainList, TempoNoteList;
    TextList MfxTypeList, ChorusTypeList, ReverbTypeList, ReverbCharacterList;
    TextList ChorusOutputList, PerformChorusOutputList, EffectOutputList, RateNoteList;

    // Frequencies in hertz.
    NumberList EqFreqList, DampFreqList, HighDampFreqList, HighFreqList, LowFreqList;

    // Lists built by rule.
    TextList ControlSourceList;  // 96 entries, 32 empty
    TextList ProgramNumberList;  // "001" .. "128"
    TextList PanTextList;        // "L64" .. "CNT" .. "R63"
    TextList NoteNameList;       // 1-based: entry n + 1 names MIDI note n, entries 1..132
    TextList OutputAssignList;   // per model

    // Internal waves; wave number 0 names "no wave".
    WaveList IntWaveList;

    // Program files that could not be read (their lists hold empty names).
    std::vector<std::filesystem::path> missingFiles;
};

}  // namespace melkora
