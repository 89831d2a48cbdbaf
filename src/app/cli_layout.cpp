// melkora-cli layout mfx:N: the rows of the MFX window laid out for type N.
#include <charconv>
#include <cstdio>

#include "app/cli.h"
#include "effects/mfx_layout.h"

namespace melkora {
namespace {

int Layout(const CliArgs& args) {
    const auto pos = args.positional({});
    const std::string name = pos.empty() ? std::string() : pos[0];
    int type = -1;
    // first is read only after the length and "mfx:" prefix checks succeed. The digits must fill
    // the rest, so "mfx:" or "mfx:12a" is refused, and N must be below MfxTypes.
    const char* first = name.data() + 4;
    const char* last = name.data() + name.size();
    const bool named = name.size() > 4 && name.starts_with("mfx:") &&
                       std::from_chars(first, last, type).ptr == last && type >= 0 && type < MfxTypes;
    if (pos.size() != 1 || !named) {
        std::fprintf(stderr, "melkora-cli layout: usage: melkora-cli layout mfx:N (N 0..%d)\n", MfxTypes - 1);
        return 2;
    }
    // One line per window row, in the order MfxWindowRows gives.
    for (const MfxRow& row : MfxWindowRows(type)) std::printf("%s\n", MfxRowLine(row).c_str());
    return 0;
}

const CliCommand layoutCommand("layout", "mfx:N  the rows of the MFX window laid out for type N (0..90)", &Layout);

}  // namespace
}  // namespace melkora
