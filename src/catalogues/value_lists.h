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
#include "ground/display_rules.h"
#include "ground/param_table.h"

namespace melkora {

using NumberList = std::vector<int>;

class ValueLists : public ListSource {
public:
    // Fills every list, the output-assign list for "XV-88" and the internal
    // wave list, read from "waves_int.txt" in `resources`.
    explicit ValueLists(const std::filesystem::path& resources = DefaultResourceFolder());

    // The list a parameter row names.
    const TextList& list(ListId id) const override;
    // The internal waves only: other group types have no names here (the
    // editor's list source adds the board and sample lists).
    const std::string& waveName(int groupType, int number) const override;

    // Rebuilds the output-assign list for `model` ("XV-88", "XV-3080" or
    // "XV-5080"): 8, 11 or 14 entries, "TONE" always last.
    void rebuildOutputAssignList(std::string_view model);

    // Lists of words, indexed by the stored value.
    TextList PatchCategoryList, BankNameList, PatchRhythmTagList, PatchTypeList, PriorityList;
    TextList PolyMonoList;  // read in reverse by its display rule: a stored 0 shows entry 1
    TextList PortamentoModeList, PortamentoTypeList, PortamentoStartList;
    TextList PatchClockSourceList, RhythmClockSourceList, WmtVelocityControlList, AssignTypeList, WaveGroupTypeList;
    TextList PanModeList, EnvModeList, DelayModeList, BiasDirectionList, FilterTypeList;
    TextList LfoWaveformList, LfoFadeModeList, OffOnRevList, GainList, TempoNoteList;
    TextList MfxTypeList, ChorusTypeList, ReverbTypeList, ReverbCharacterList;
    TextList ChorusOutputList, PerformChorusOutputList, EffectOutputList, RateNoteList;
    // A performance part's mode, legato and portamento switches and mute switch.
    TextList PartMonoPolyList, OffOnPatchList, MuteSwitchList;
    // The system's mix/parallel output and clock source.
    TextList MixParallelList, SystemClockSourceList;

    // Frequencies in hertz.
    NumberList EqFreqList, DampFreqList, HighDampFreqList, HighFreqList, LowFreqList;

    // Lists built by rule.
    TextList ControlSourceList;  // 96 entries, 32 empty
    TextList ProgramNumberList;  // "001" .. "128"
    TextList PanTextList;        // "L64" .. "CNT" .. "R63"
    TextList NoteNameList;       // 1-based: entry n + 1 names MIDI note n, entries 1..132
    TextList OutputAssignList;   // per model
    // Matrix control sources (0 "OFF", 1..95 controllers, 96 "Bend" .. 109
    // "TVA Env") and destinations (0 "OFF" .. 33 "MFX4").
    TextList MatrixSourceList, MatrixDestinationList;

    // Internal waves; wave number 0 names "no wave".
    WaveList IntWaveList;

    // Program files that could not be read (their lists hold empty names).
    std::vector<std::filesystem::path> missingFiles;
};

}  // namespace melkora
