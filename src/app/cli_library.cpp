// melkora-cli lib: library files without the windows. Lists, extracts and
// builds library files, sends an entry to the instrument as the librarians'
// send commands and MFX apply do, and adds the instrument's current patch or
// rhythm tone to a library file as the add-current commands do.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/cli.h"
#include "app/cli_session.h"
#include "effects/mfx_catalogue.h"
#include "library/library_ops.h"
#include "memory/file_io.h"
#include "shell/editor.h"

namespace melkora {
namespace {

// Lists the options that take a value: the library's own plus the session's. Building it once lets
// positional() skip their values rather than take them for FILE or N.
const std::vector<std::string>& ValueOptions() {
    static const std::vector<std::string> options = [] {
        std::vector<std::string> o{"--kind", "-o", "--what", "--data-dir"};
        o.insert(o.end(), SessionOptions().begin(), SessionOptions().end());
        return o;
    }();
    return options;
}

// Defaults to status 2 for usage and input errors; write and instrument failures pass 1.
int Fail(const std::string& text, int status = 2) {
    std::fprintf(stderr, "melkora-cli lib: %s\n", text.c_str());
    return status;
}

// The kind from --kind, else from the file's extension.
std::optional<LibKind> KindOf(const CliArgs& args, const std::string& path) {
    // An empty --kind falls back to the path. From passes an empty path and checks for --kind
    // itself, so its kind always comes from the option.
    const std::string name = args.option("--kind");
    if (name.empty()) return KindOfPath(path);
    if (name == "patch") return LibKind::Patch;
    if (name == "mfx") return LibKind::Mfx;
    if (name == "rhythm-tone") return LibKind::RhythmTone;
    return std::nullopt;
}

// Empty text means the file loaded. WrongLength leaves the switch and is reported using the kind's
// entry size.
std::string ReadProblem(LibRead r, const std::string& path, const std::string& error, LibKind kind) {
    switch (r) {
        case LibRead::Loaded: return {};
        case LibRead::CannotRead: return "cannot read " + path + ": " + error;
        case LibRead::TooLarge: return path + " is larger than a library file may be";
        case LibRead::HighByte: return path + " holds a byte above 7F, which no entry may hold";
        case LibRead::WrongLength: break;
    }
    return path + " is not a whole number of " + std::to_string(FormatOf(kind).entrySize) + "-byte entries";
}

// The entries of FILE, or the reason they cannot be read.
struct Library {
    LibKind kind{};
    EntryList entries;
    std::string problem;
};
// When the kind cannot be told, only the problem text is meaningful, so callers must check problem
// before using kind or entries.
Library ReadLibrary(const CliArgs& args, const std::string& path) {
    Library lib;
    const auto kind = KindOf(args, path);
    if (!kind) return {LibKind::Patch, {}, "cannot tell the library kind of '" + path + "'; give --kind patch|mfx|rhythm-tone"};
    lib.kind = *kind;
    std::string error;
    lib.problem = ReadProblem(ReadLibraryFile(*kind, path, lib.entries, &error), path, error, *kind);
    return lib;
}

// Entry N (1-based) of the positional argument `at`.
std::optional<std::size_t> EntryNumber(const std::vector<std::string>& pos, std::size_t at, const Library& lib) {
    // Turns a 1-based argument into a 0-based index. It refuses missing arguments, non-numbers, 0
    // and anything past the last entry: with 5 entries, "5" gives 4 and "6" gives nothing.
    if (pos.size() <= at) return std::nullopt;
    const auto n = CliNumber(pos[at]);
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > lib.entries.size()) return std::nullopt;
    return static_cast<std::size_t>(*n - 1);
}

// Each line holds the 1-based number and the trimmed name. Patches add their structure byte as
// 4-TONES (0), MULTI-PARTIAL (1) or its raw number, MFX entries add their type number, and rhythm
// tones add no third column.
std::string Line(LibKind kind, std::size_t n, const Bytes& entry) {
    std::string line = std::to_string(n + 1) + "\t" + Trimmed(EntryName(kind, entry));
    if (kind == LibKind::Patch) {
        const int s = entry[PatchEntryStructure];
        line += "\t" + (s == 0 ? std::string("4-TONES") : s == 1 ? std::string("MULTI-PARTIAL") : std::to_string(s));
    } else if (kind == LibKind::Mfx) {
        line += "\t" + std::to_string(entry[MfxEntryType]);
    }
    return line;
}

int List(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions());
    // pos[0] is the subcommand itself, so FILE makes two positionals.
    if (pos.size() != 2) return Fail("usage: melkora-cli lib list FILE [--kind patch|mfx|rhythm-tone]");
    const Library lib = ReadLibrary(args, pos[1]);
    if (!lib.problem.empty()) return Fail(lib.problem);
    for (std::size_t i = 0; i < lib.entries.size(); ++i) std::printf("%s\n", Line(lib.kind, i, lib.entries[i]).c_str());
    return 0;
}

int Extract(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions());
    const std::string out = args.option("-o");
    // "extract FILE N" gives three positionals, and -o is required.
    if (pos.size() != 3 || out.empty()) return Fail("usage: melkora-cli lib extract FILE N -o OUT");
    const Library lib = ReadLibrary(args, pos[1]);
    if (!lib.problem.empty()) return Fail(lib.problem);
    const auto n = EntryNumber(pos, 2, lib);
    if (!n) return Fail("entry '" + pos[2] + "' is not in 1.." + std::to_string(lib.entries.size()));
    std::string error;
    // The chosen entry is written alone, as a one-entry library file.
    if (!WriteLibraryFile(out, EntryList{lib.entries[*n]}, &error)) return Fail("cannot write " + out + ": " + error, 1);
    return 0;
}

// Every record of `kind` a data file holds, in image order.
int From(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions());
    const std::string out = args.option("-o");
    const auto kind = KindOf(args, "");
    // --kind must be given explicitly, because a data file's name says nothing about the library
    // kind.
    if (pos.size() != 2 || out.empty() || !kind || args.option("--kind").empty())
        return Fail("usage: melkora-cli lib from DATAFILE --kind patch|mfx|rhythm-tone -o OUT");
    std::string error;
    const auto bytes = ReadFileBytes(pos[1], &error, LibraryFileLimit);
    if (!bytes) return Fail("cannot read " + pos[1] + ": " + error);
    EditContext ctx;
    // A data file is recognised only by its length; ctx is left at its defaults for that lookup.
    const auto layout = LayoutForLength(bytes->size(), ctx);
    if (!layout) return Fail(pos[1] + " is not a data file (" + std::to_string(bytes->size()) + " bytes)");
    MemoryImages images;
    // The whole file is stored into fresh images so each record can then be fetched by area and
    // selector.
    StoreDataFile(images, ctx, *bytes);
    const ValueLists lists;

    struct Record {
        ImageId image;
        long start;
        Area area;
        int selector;
    };
    std::vector<Record> records;
    for (Area area : AllAreas) {
        const AreaLayout& a = LayoutOf(area);
        // MFX libraries draw on performances, patches and rhythm sets alike, since all three are
        // read for their Mfx block below. Patch and rhythm-tone libraries take only their own
        // record kind.
        const bool wanted = *kind == LibKind::Patch    ? a.record == RecordKind::Patch
                            : *kind == LibKind::RhythmTone ? a.record == RecordKind::Rhythm
                                                           : a.record == RecordKind::Performance || a.record == RecordKind::Patch ||
                                                                 a.record == RecordKind::Rhythm;
        if (!wanted) continue;
        for (int s = 0; s < a.selectors; ++s) {
            // A record counts only if its whole span, from its Common block for RecordSize bytes,
            // lies inside a single slice of the layout for the same image. Records the file holds
            // only partly are skipped.
            const long start = MemoryImages::ImageOffset(area, s, block::Common, 0);
            const long end = start + RecordSize(a.record);
            const bool held = std::any_of(layout->begin(), layout->end(), [&](const FileSlice& f) {
                return f.image == a.image && start >= f.offset && end <= f.offset + f.length;
            });
            if (held) records.push_back({a.image, start, area, s});
        }
    }
    // Sorting by image and then offset gives the image order promised above, whatever order
    // AllAreas lists the areas in.
    std::sort(records.begin(), records.end(), [](const Record& x, const Record& y) {
        return std::pair(static_cast<int>(x.image), x.start) < std::pair(static_cast<int>(y.image), y.start);
    });
    EntryList entries;
    for (const Record& r : records) {
        if (*kind == LibKind::Patch) {
            entries.push_back(images.FetchRecord(r.area, r.selector));
        } else if (*kind == LibKind::RhythmTone) {
            // Each rhythm set yields 88 entries, one per key 0..87, each RhythmToneEntrySize bytes
            // long.
            for (int k = 0; k < 88; ++k)
                entries.push_back(images.FetchBlock(r.area, r.selector, block::Key, k, 0, RhythmToneEntrySize));
        } else {
            // An MFX entry is made from the record's Mfx block together with the MFX type list.
            entries.push_back(MfxEntryOf(images.FetchBlock(r.area, r.selector, block::Mfx, 0, 0, MfxBlockSize), lists.MfxTypeList));
        }
    }
    if (entries.empty()) return Fail(pos[1] + " holds no record of that kind");
    if (!WriteLibraryFile(out, entries, &error)) return Fail("cannot write " + out + ": " + error, 1);
    std::printf("%zu entries\n", entries.size());
    return 0;
}

// A session whose mode has a target for the library's entries.
std::pair<std::string, int> OpenFor(CliSession& s, const CliArgs& args, LibKind kind) {
    // The session is opened first, and only then is the current mode checked for a target. An
    // empty problem text in the returned pair means success.
    if (auto problem = s.open(args, "lib"); !problem.first.empty()) return problem;
    if (!HasTarget(s.editor, kind))
        return {"the " + std::string(FormatOf(kind).word) + " library has no target in " + args.option("--mode", "performance") + " mode", 2};
    return {};
}

struct SendWhat {
    const char* name;
    PatchSend what;
};
constexpr SendWhat PatchSends[] = {
    {"whole", PatchSend::Whole}, {"common", PatchSend::Common},   {"mfx", PatchSend::Mfx},
    {"chorus", PatchSend::Chorus}, {"reverb", PatchSend::Reverb}, {"tmt", PatchSend::Tmt},
    {"splitkeys", PatchSend::SplitKeys},
};

int Send(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions());
    if (pos.size() != 3)
        return Fail("usage: melkora-cli lib send FILE N [--what whole|common|mfx|chorus|reverb|tmt|splitkeys|tone:S:D]\n"
                    "         [--mode M] [--part P] [--key K] [--port NAME | --virtual [--virtual-load FILE]\n"
                    "         [--virtual-save FILE] [--fault FAULTS]]");
    const Library lib = ReadLibrary(args, pos[1]);
    if (!lib.problem.empty()) return Fail(lib.problem);
    const auto n = EntryNumber(pos, 2, lib);
    if (!n) return Fail("entry '" + pos[2] + "' is not in 1.." + std::to_string(lib.entries.size()));
    const Bytes& entry = lib.entries[*n];

    PatchSend what = PatchSend::Whole;
    int from = 1, to = 1;
    const std::string whatName = args.option("--what", "whole");
    if (lib.kind == LibKind::Patch) {
        // Named parts are matched first. Otherwise the value must be tone:S:D with both numbers in
        // 1..4, so tone:2:4 sets from to 2 and to to 4.
        const auto it = std::find_if(std::begin(PatchSends), std::end(PatchSends), [&](const SendWhat& w) { return whatName == w.name; });
        if (it != std::end(PatchSends)) {
            what = it->what;
        } else if (std::sscanf(whatName.c_str(), "tone:%d:%d", &from, &to) == 2 && from >= 1 && from <= 4 && to >= 1 && to <= 4) {
            what = PatchSend::Tone;
        } else {
            return Fail("--what takes whole, common, mfx, chorus, reverb, tmt, splitkeys or tone:S:D (1..4)");
        }
    } else if (args.flag("--what")) {
        return Fail("--what is for patch entries");
    }
    // An MFX entry whose type byte is MfxTypes or more is refused before any session is opened.
    if (lib.kind == LibKind::Mfx && entry[MfxEntryType] >= MfxTypes)
        return Fail("entry " + pos[2] + " names MFX type " + std::to_string(entry[MfxEntryType]) + ", above 90");

    CliSession s;
    if (const auto [problem, status] = OpenFor(s, args, lib.kind); !problem.empty()) return Fail(problem, status);
    LibOutcome outcome = LibOutcome::Done;
    switch (lib.kind) {
        case LibKind::Patch: outcome = SendPatchEntry(s.editor, entry, what, from, to); break;
        case LibKind::Mfx: outcome = ApplyMfxEntry(s.editor, entry); break;
        case LibKind::RhythmTone: outcome = SendRhythmToneEntry(s.editor, entry); break;
    }
    // Any outcome other than Done is reported as not sent, without closing the session through
    // close().
    if (outcome != LibOutcome::Done) return Fail("entry " + pos[2] + " was not sent");
    return s.close("lib");
}

int Add(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions());
    if (pos.size() != 2)
        return Fail("usage: melkora-cli lib add FILE [--mode M] [--part P] [--key K] [--port NAME | --virtual ...]");
    const std::string path = pos[1];
    const auto kind = KindOf(args, path);
    // MFX libraries are refused because there is no add-current for them here.
    if (!kind || *kind == LibKind::Mfx) return Fail("lib add takes a patch (.xpl) or rhythm tone (.xrl) library");
    EntryList entries;
    // An existing file is read first so the new record is added after its entries. A path for
    // which RegularFileSize gives nothing starts with an empty list.
    if (RegularFileSize(path)) {
        std::string error;
        if (const std::string p = ReadProblem(ReadLibraryFile(*kind, path, entries, &error), path, error, *kind); !p.empty())
            return Fail(p);
    }
    CliSession s;
    if (const auto [problem, status] = OpenFor(s, args, *kind); !problem.empty()) return Fail(problem, status);
    Librarian& lib = s.editor.libraries.of(*kind);
    lib.New();
    lib.PasteSelection(-1, entries);
    bool added = false;
    // onAdded is set before StartAddCurrent so an answer that arrives during the wait is seen. The
    // wait ends as soon as it fires, or after 3 seconds.
    lib.onAdded = [&](int, int) { added = true; };
    StartAddCurrent(s.editor, *kind);
    s.runUntil(std::chrono::milliseconds(3000), [&] { return added; });
    if (!added) return Fail("the instrument did not answer; nothing was added", 1);
    std::string error;
    // The whole list, old entries and new, is written back over FILE. The printed line gives the
    // new count and the name of the last entry.
    if (!WriteLibraryFile(path, lib.entries(), &error)) return Fail("cannot write " + path + ": " + error, 1);
    std::printf("%zu\t%s\n", lib.entries().size(), Trimmed(EntryName(*kind, lib.entries().back())).c_str());
    return s.close("lib");
}

int Lib(const CliArgs& args) {
    // args.args[0] is the subcommand, and each subcommand counts it among its positionals.
    const std::string sub = args.args.empty() ? "" : args.args[0];
    if (sub == "list") return List(args);
    if (sub == "extract") return Extract(args);
    if (sub == "from") return From(args);
    if (sub == "send") return Send(args);
    if (sub == "add") return Add(args);
    return Fail("usage: melkora-cli lib list|extract|from|send|add ...");
}

const CliCommand libCommand(
    "lib",
    "list FILE [--kind patch|mfx|rhythm-tone] | extract FILE N -o OUT |\n"
    "             from DATAFILE --kind K -o OUT | send FILE N [--what W] [--mode M] [--part P] [--key K] |\n"
    "             add FILE [--mode M] [--part P] [--key K], with --port NAME | --virtual ...  library files",
    &Lib);

}  // namespace
}  // namespace melkora
