#include "effects/mfx_layout.h"

#include <string>

namespace melkora {

std::vector<MfxRow> MfxWindowRows(int type) {
    std::vector<MfxRow> rows;
    int next[2] = {0, MfxRightControl};
    // The catalogue lists a type's parameters in window order: the left
    // column from the top, then the right one.
    for (const MfxParam& p : MfxTypeLayout(type)) {
        const int column = p.column == MfxColumn::Left ? 0 : 1;
        const int top = MfxFirstRowTop + MfxRowPitch * p.position;
        if (!p.heading.empty()) rows.push_back({p.column, top - MfxRowPitch, true, -1, -1, -1, p.heading});
        rows.push_back({p.column, top, false, next[column]++, p.slot, p.max(), p.label});
    }
    return rows;
}

std::string MfxRowLine(const MfxRow& row) {
    auto field = [&](int v) { return row.heading ? std::string("-") : std::to_string(v); };
    return std::string(row.column == MfxColumn::Left ? "L" : "R") + '\t' + std::to_string(row.top) + '\t' +
           field(row.control) + '\t' + field(row.slot) + '\t' + field(row.max) + '\t' + std::string(row.label);
}

}  // namespace melkora
