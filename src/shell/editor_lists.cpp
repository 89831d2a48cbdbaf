/*
 * Picks the wave list for a group type, drawing types 1 to 3 from the name catalogues.
 */
#include "shell/editor_lists.h"

namespace melkora {

const WaveList& EditorLists::waveList(int groupType) const {
    // Static, so the returned reference outlives the call.
    static const WaveList None;
    switch (groupType) {
        case 0: return values_.IntWaveList;
        case 1: return catalogues_.SrjvWaveList;
        case 2: return catalogues_.SrxWaveList;
        case 3: return catalogues_.SampleWaveList;
        default: return None;
    }
}

}  // namespace melkora
