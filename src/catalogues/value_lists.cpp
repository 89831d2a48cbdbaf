/*
 * Builds the value-text lists the editors share: fixed word lists written out in place, lists
 * generated by rule (controller, program-number, pan and note-name texts), frequency tables, the
 * per-model output-assign list and the internal wave list read from a name file. The constructor
 * fills everything once, and rebuildOutputAssignList can be called again later to replace only the
 * output-assign list. list() maps a ListId to one of these lists, letting keyboard lists answer
 * first, and waveName() answers only for the internal group. A name file that cannot be read is
 * recorded in missingFiles and does not stop construction.
 */
#include "catalogues/value_lists.h"

#include <cstdio>

#include "system_performance/perf_keyboard.h"

namespace melkora {

namespace {

// Copies the literals into a TextList in order, so each word's position is the stored value it
// stands for.
TextList Words(std::initializer_list<const char*> words) { return TextList(words.begin(), words.end()); }

// The 90 multi-effect types after "THROUGH", numbered from 1.
constexpr const char* MfxTypeNames[] = {
    "STEREO-EQ", "OVERDRIVE", "DISTORTION", "PHASER", "SPECTRUM", "ENHANCER", "AUTO WAH", "ROTARY",
    "COMPRESSOR", "LIMITER", "HEXA-CHORUS", "TREMOLO CHORUS", "SPACE-D", "STEREO CHORUS",
    "STEREO FLANGER", "STEP FLANGER", "STEREO DELAY", "MODULATION DELAY", "TRIPLE TAP DELAY",
    "QUADRUPLE TAP DELAY", "TIME CONTROL DELAY", "2VOICE PITCH SHIFTER", "FBK PITCH SHIFTER", "REVERB",
    "GATED REVERB", "OVERDRIVE->CHORUS", "OVERDRIVE->FLANGER", "OVERDRIVE->DELAY", "DISTORTION->CHORUS",
    "DISTORTION->FLANGER", "DISTORTION->DELAY", "ENHANCER->CHORUS", "ENHANCER->FLANGER",
    "ENHANCER->DELAY", "CHORUS->DELAY", "FLANGER->DELAY", "CHORUS->FLANGER", "CHORUS/DELAY",
    "FLANGER/DELAY", "CHORUS/FLANGER", "STEREO PHASER", "KEYSYNC FLANGER", "FORMANT FILTER",
    "RING MODULATOR", "MULTI TAP DELAY", "REVERSE DELAY", "SHUFFLE DELAY", "3D DELAY",
    "3VOICE PITCH SHIFTER", "LOFI COMPRESS", "LOFI NOISE", "SPEAKER SIMULATOR", "OVERDRIVE", "DISTORTION",
    "STEREO COMPRESSOR", "STEREO LIMITER", "GATE", "SLICER", "ISOLATOR", "3D CHORUS", "3D FLANGER",
    "TREMOLO", "AUTO PAN", "STEREO PHASER", "STEREO AUTO WAH", "ST FORMANT FILTER", "MULTI TAP DELAY 2",
    "REVERSE DELAY 2", "SHUFFLE DELAY 2", "3D DELAY 2", "ROTARY 2", "ROTARY MULTI", "KEYBOARD MULTI",
    "RHODES MULTI", "JD MULTI", "STEREO LOFI COMPRESS", "STEREO LOFI NOISE", "GUITAR AMP SIMULATOR",
    "STEREO OVERDRIVE", "STEREO DISTORTION", "GUITAR MULTI A", "GUITAR MULTI B", "GUITAR MULTI C",
    "CLEAN GUITAR MULTI A", "CLEAN GUITAR MULTI B", "BASS MULTI", "ISOLATOR 2", "STEREO SPECTRUM",
    "3D AUTO SPIN", "3D MANUAL",
};

// Output-assign lists by model: how many "A".."D" effect outputs and
// "OUT n" jacks the model has.
struct OutputLayout {
    std::string_view model;
    // How many of EffectOutputList's letters are listed; rebuildOutputAssignList indexes that list
    // with it, so it must not exceed that list's four entries.
    int effectOutputs;
    // Number of "OUT n" entries, numbered from 1.
    int jacks;
};
// The fallback with the empty model must stay last, because rebuildOutputAssignList starts from
// the last entry and only a matching model replaces it.
constexpr OutputLayout OutputLayouts[] = {
    {"XV-5080", 4, 8},
    {"XV-3080", 3, 6},
    {"", 2, 4},  // any other model: the XV-88
};

// Prints n with the given printf format after the prefix, e.g. Numbered("CC ", 7, "%02d") gives
// "CC 07" and Numbered("OUT ", 3) gives "OUT 3"; the 16-byte buffer holds any int in these
// formats.
std::string Numbered(const char* prefix, int n, const char* format = "%d") {
    char digits[16];
    std::snprintf(digits, sizeof digits, format, n);
    return prefix + std::string(digits);
}

}  // namespace

// One step depends on order: EffectOutputList must be filled before rebuildOutputAssignList runs,
// since that call copies its letters.
ValueLists::ValueLists(const std::filesystem::path& resources) {
    PatchCategoryList = Words({"", "Acoustic Piano", "Electric Piano", "Keyboards", "Bell", "Mallet", "Organ",
                               "Accordion", "Harmonica", "Acoustic Guitar", "Electric Guitar",
                               "Distortion Guitar", "Bass", "Synth Bass", "Strings", "Orchestra", "Hit-Stab",
                               "Wind", "Flute", "Acoustic Brass", "Synth Brass", "Sax", "Hard Lead",
                               "Soft Lead", "Techno Synth", "Pulsating", "Synth FX", "Other Synth",
                               "Bright Pad", "Soft Pad", "Vox-Choir", "Plucked", "Ethnic", "Fretted",
                               "Percussion", "Sound FX", "Beat-Groove", "Drums", "Combination"});
    BankNameList = Words({"USER", "PR-A", "PR-B", "PR-C", "PR-D", "PR-E", "PR-F", "PR-G", "GM-1", "GM-2"});
    // Appends the board banks after the ten fixed banks, A to H for each group, so entry 10 is
    // "CD-A" and entry 33, the last, is "SR-H".
    for (const char* group : {"CD-", "XP-", "SR-"})
        for (char bank = 'A'; bank <= 'H'; ++bank) BankNameList.push_back(group + std::string(1, bank));
    PatchRhythmTagList = Words({"PT", "RM"});
    PatchTypeList = Words({"4-TONES", "MULTI-PARTIAL"});
    PriorityList = Words({"LAST", "LOUDEST"});
    PolyMonoList = Words({"POLY", "MONO"});
    PortamentoModeList = Words({"NORMAL", "LEGATO"});
    PortamentoTypeList = Words({"RATE", "TIME"});
    PortamentoStartList = Words({"PITCH", "NOTE"});
    PatchClockSourceList = Words({"PATCH", "SYSTEM"});
    RhythmClockSourceList = Words({"RHYTHM", "SYSTEM"});
    MixParallelList = Words({"MIX", "PARALLEL"});
    SystemClockSourceList = Words({"INTERNAL", "MIDI"});
    WmtVelocityControlList = Words({"OFF", "ON", "RND"});
    AssignTypeList = Words({"SINGLE", "MULTI"});
    WaveGroupTypeList = Words({"INT-WAVE", "SRJV80-EXP", "SRX-EXP", "SAMPLE"});
    PanModeList = Words({"CONTIN", "KEY-ON"});
    EnvModeList = Words({"NO-SUS", "SUSTAIN"});
    DelayModeList = Words({"NORMAL", "HOLD", "KEY-OFF-NOR", "KEY-OFF-DEC"});
    BiasDirectionList = Words({"LOWER", "UPPER", "LOWER+UPPER", "ALL"});
    FilterTypeList = Words({"OFF", "LPF", "BPF", "HPF", "PKG", "LPF2", "LPF3"});
    LfoWaveformList = Words({"SINUS", "TRIANGLE", "SAW-UP", "SAW-DN", "SQUARE", "RANDOM", "BEND-UP", "BEND-DN",
                             "TRP", "S+H", "CHS"});
    LfoFadeModeList = Words({"ON-IN", "OM-OUT", "OFF-IN", "OFF-OUT"});
    OffOnRevList = Words({"OFF", "ON", "REV"});
    GainList = Words({"-6 dB", "0 dB", "+6 dB", "+12 dB", "+18 dB"});
    // Values 0..127 are shown as numbers; 128..149 are note lengths.
    TempoNoteList.assign(128, "");
    // The 128 empty entries put the first note length at index 128, so a stored value indexes the
    // list directly.
    for (const char* note : {"64th Tr", "64th", "32nd Tr ", "32nd", "16th Tr", ".32nd", "16th", "8th Tr", ".16th",
                             "8th", "1/4 Tr", ".8th", "1/4", "1/2 Tr", ".Qr", "1/2", "1 Tr", ".1/2", "1 N",
                             "Dbl Tr", ".1 N", "Dbl N"})
        TempoNoteList.emplace_back(note);
    // Entry 0 is THROUGH; each later entry n joins a two-digit n with name n - 1 of MfxTypeNames,
    // so entry 1 reads "01 STEREO-EQ".
    MfxTypeList.emplace_back("   THROUGH");
    for (int i = 0; i < static_cast<int>(std::size(MfxTypeNames)); ++i)
        MfxTypeList.push_back(Numbered("", i + 1, "%02d") + " " + MfxTypeNames[i]);
    ChorusTypeList = Words({"OFF", "CHORUS", "DELAY"});
    ReverbTypeList = Words({"OFF", "REVERB", "SRV ROOM", "SRV HALL", "SRV PLATE"});
    ReverbCharacterList = Words({"ROOM 1", "ROOM 2", "STAGE 1", "STAGE 2", "HALL 1", "HALL 2", "DELAY", "PAN-DELAY"});
    ChorusOutputList = Words({"MAIN", "REVB", "MAIN+RB"});
    PerformChorusOutputList = Words({"MAIN", "REV", "MAIN-REV"});
    EffectOutputList = Words({"A", "B", "C", "D"});
    PartMonoPolyList = Words({"POLY", "MON", "PTCH"});
    OffOnPatchList = Words({"OFF", "ON", "PTCH"});
    MuteSwitchList = Words({"OFF", "MUTE"});
    // Entries "n1" to "n23", with "n1" at index 0.
    for (int i = 1; i <= 23; ++i) RateNoteList.push_back(Numbered("n", i));

    EqFreqList = {200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000};
    // DampFreqList copies EqFreqList as it stands at this point and then gets one more entry, a 0,
    // at its end, so EqFreqList has to be set first.
    DampFreqList = EqFreqList;
    DampFreqList.push_back(0);
    HighDampFreqList = {160,  200,  250,  320,  400,  500,  640,  800,   1000,  1250, 1600,
                        2000, 2500, 3200, 4000, 5000, 6400, 8000, 10000, 12500, 0};
    HighFreqList = {4000, 5000, 6400, 8000, 10000, 12500};
    LowFreqList = {50,  64,  80,  100, 125,  160,  200,  250,  320,  400,
                   500, 640, 800, 1000, 1250, 1600, 2000, 2500, 3200, 4000};

    // Controller 32 is the bank select LSB and cannot be a control source.
    ControlSourceList.emplace_back("OFF");
    // Index i holds controller i, e.g. "CC 05" for 5; entry 32 is kept but left empty so the later
    // indices keep their numbers.
    for (int i = 1; i <= 95; ++i) ControlSourceList.push_back(i == 32 ? "" : Numbered("CC ", i, "%02d"));
    // Index 0 shows "001": each text is one more than the stored value.
    for (int i = 0; i < 128; ++i) ProgramNumberList.push_back(Numbered("", i + 1, "%03d"));
    for (int i = 0; i < 128; ++i) PanTextList.push_back(PanText(i));
    NoteNameList.emplace_back();  // the list counts from 1
    for (int note = 0; note <= MaxNoteName; ++note) NoteNameList.push_back(NoteName(note));
    // The copy has to come before the named sources are appended, so that indices 0..95 match
    // ControlSourceList.
    MatrixSourceList.assign(ControlSourceList.begin(), ControlSourceList.end());
    for (const char* source : {"Bend", "Aftertouch", "System 1", "System 2", "System 3", "System 4", "Velocity",
                               "Keyfollow", "Tempo", "LFO 1", "LFO 2", "Pitch Env", "TVF Env", "TVA Env"})
        MatrixSourceList.emplace_back(source);
    MatrixDestinationList = Words({"OFF", "Patch", "Cutoff", "Resonance", "Level", "Pan", "Dry", "Chorus", "Reverb",
                                   "Pitch-LFO1", "Pitch-LFO2", "TVF-LFO1", "TVF-LFO2", "TVA-LFO1", "TVA-LFO2",
                                   "Pan-LFO1", "Pan-LFO2", "LFO1-Rate", "LFO2-Rate", "Pit-Attack", "Pit-Decay",
                                   "Pit-Release", "TVF-Attack", "TVF-Decay", "TVF-Release", "TVA-Attack",
                                   "TVA-Decay", "TVA-Release", "Tone Mix T", "FXM", "MFX1", "MFX2", "MFX3", "MFX4"});

    // Starts with the XV-88 layout; a later call replaces only this list.
    rebuildOutputAssignList("XV-88");

    const auto waves = resources / "waves_int.txt";
    // A missing file is recorded, and an empty name list is used in its place so construction
    // still completes.
    auto names = ReadNameFile(waves);
    if (!names) {
        missingFiles.push_back(waves);
        names.emplace();
    }
    // Pads with empty names or drops extra lines to exactly 1083, so IntWaveList always holds wave
    // 0 plus numbered waves 1..1083.
    names->resize(1083);  // numbers stay usable when names are missing
    IntWaveList = BuildIntWaveList(*names);
}

// Returns a reference, so the static empty string keeps it valid for every group type other than
// 0.
const std::string& ValueLists::waveName(int groupType, int number) const {
    static const std::string Empty;
    return groupType == 0 ? IntWaveList.name(number) : Empty;
}

const TextList& ValueLists::list(ListId id) const {
    static const TextList None;
    // Keyboard lists are tried first, so any id that KeyboardList answers for never reaches the
    // switch.
    if (const TextList* keyboard = KeyboardList(id)) return *keyboard;
    switch (id) {
        case ListId::None: return None;
        case ListId::PatchCategory: return PatchCategoryList;
        case ListId::PatchType: return PatchTypeList;
        case ListId::Priority: return PriorityList;
        case ListId::PolyMono: return PolyMonoList;
        case ListId::PortamentoMode: return PortamentoModeList;
        case ListId::PortamentoType: return PortamentoTypeList;
        case ListId::PortamentoStart: return PortamentoStartList;
        case ListId::PatchClockSource: return PatchClockSourceList;
        case ListId::OutputAssign: return OutputAssignList;
        case ListId::MatrixSource: return MatrixSourceList;
        case ListId::MatrixDestination: return MatrixDestinationList;
        case ListId::Gain: return GainList;
        case ListId::OffOnRev: return OffOnRevList;
        case ListId::PanMode: return PanModeList;
        case ListId::WaveGroupType: return WaveGroupTypeList;
        case ListId::EnvMode: return EnvModeList;
        case ListId::DelayMode: return DelayModeList;
        case ListId::FilterType: return FilterTypeList;
        case ListId::BiasDirection: return BiasDirectionList;
        case ListId::LfoWaveform: return LfoWaveformList;
        case ListId::LfoFadeMode: return LfoFadeModeList;
        case ListId::AssignType: return AssignTypeList;
        case ListId::TempoNote: return TempoNoteList;
        case ListId::RhythmClockSource: return RhythmClockSourceList;
        case ListId::WmtVelocityControl: return WmtVelocityControlList;
        case ListId::PartMonoPoly: return PartMonoPolyList;
        case ListId::OffOnPatch: return OffOnPatchList;
        case ListId::MuteSwitch: return MuteSwitchList;
        case ListId::MixParallel: return MixParallelList;
        case ListId::SystemClockSource: return SystemClockSourceList;
        case ListId::MfxType: return MfxTypeList;
        case ListId::EffectOutput: return EffectOutputList;
        case ListId::ChorusType: return ChorusTypeList;
        case ListId::ChorusOutput: return ChorusOutputList;
        case ListId::ReverbType: return ReverbTypeList;
    }
    // Ids the switch does not handle fall through to the shared empty list.
    return None;
}

void ValueLists::rebuildOutputAssignList(std::string_view model) {
    // Defaults to the last layout, so a model not named in the table gets the fallback counts.
    const OutputLayout* layout = &OutputLayouts[std::size(OutputLayouts) - 1];
    for (const OutputLayout& l : OutputLayouts)
        if (l.model == model) {
            layout = &l;
            break;
        }
    // The list is restarted on every call, so repeated calls do not stack entries; for "XV-3080"
    // it becomes "MFX", "A".."C", "OUT 1".."OUT 6", "TONE", which is 11 entries.
    OutputAssignList = Words({"MFX"});
    for (int i = 0; i < layout->effectOutputs; ++i) OutputAssignList.push_back(EffectOutputList[i]);
    for (int i = 1; i <= layout->jacks; ++i) OutputAssignList.push_back(Numbered("OUT ", i));
    OutputAssignList.emplace_back("TONE");
}

}  // namespace melkora

