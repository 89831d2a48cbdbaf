// melkora-cli arp-style: the motifs and beat patterns an arpeggio style allows.
#include <charconv>
#include <cstdio>

#include "app/cli.h"
#include "ground/display_rules.h"
#include "system_performance/perf_keyboard.h"

namespace melkora {
namespace {

// Parses S strictly with from_chars, so "3x", an empty argument or a negative number all lead to
// the usage message. Each allowed motif code and then each beat code is printed on its own
// tab-separated line with its list text.
int ArpStyle(const CliArgs& args) {
    const auto pos = args.positional({});
    int style = -1;
    if (pos.size() == 1) {
        const std::string& s = pos[0];
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), style);
        if (ec != std::errc() || end != s.data() + s.size()) style = -1;
    }
    if (style < 0 || style >= perf_keyboard::Styles) {
        std::fprintf(stderr, "melkora-cli arp-style: usage: melkora-cli arp-style 0..%d\n", perf_keyboard::Styles - 1);
        return 2;
    }
    const ArpChoices& allowed = AllowedArp(style);
    for (int code : allowed.motifs)
        std::printf("motif\t%d\t%s\n", code, ListText(*KeyboardList(ListId::ArpMotif), code).c_str());
    for (int code : allowed.beats)
        std::printf("beat\t%d\t%s\n", code, ListText(*KeyboardList(ListId::ArpBeat), code).c_str());
    return 0;
}

const CliCommand arpStyleCommand("arp-style", "S  the arpeggio motifs and beat patterns style S (0..44) allows", &ArpStyle);

}  // namespace
}  // namespace melkora
