// The librarians' files: a library file of each kind (patch, MFX, rhythm
// tone) and the list file in which a librarian keeps its library files.
// The input's first byte picks the kind; the rest is read, from a real file,
// both as a library file and as a list file. A library file that loads is
// whole entries of the kind's size and writes back out byte for byte; one
// that does not load adds no entry. A renamed entry keeps its size and has
// only printable characters in its name. A list reads back the same after
// the librarian writes it.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "library/library_files.h"

using namespace melkora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const LibKind kind = static_cast<LibKind>(data[0] % LibKindCount);
    const LibFormat& format = FormatOf(kind);
    const std::span<const std::uint8_t> content(data + 1, size - 1);
    const std::string path = (FuzzFolder() / (std::string("input.") + format.extension)).string();
    FUZZ_CHECK(WriteFileAtomic(path, content));

    EntryList entries(1, Bytes{1, 2, 3});  // a list that already holds an entry
    const LibRead read = ReadLibraryFile(kind, path, entries);
    if (read != LibRead::Loaded) {
        FUZZ_CHECK(entries.size() == 1);
    } else {
        entries.erase(entries.begin());
        FUZZ_CHECK(entries.size() * static_cast<std::size_t>(format.entrySize) == content.size());
        Bytes joined;
        for (const Bytes& e : entries) {
            FUZZ_CHECK(e.size() == static_cast<std::size_t>(format.entrySize));
            joined.insert(joined.end(), e.begin(), e.end());
        }
        FUZZ_CHECK(std::equal(joined.begin(), joined.end(), content.begin(), content.end()));
        const std::string copy = (FuzzFolder() / (std::string("copy.") + format.extension)).string();
        FUZZ_CHECK(WriteLibraryFile(copy, entries));
        const auto back = ReadFileBytes(copy);
        FUZZ_CHECK(back && std::equal(back->begin(), back->end(), content.begin(), content.end()));

        const std::string text(content.begin(), content.begin() + std::min<std::size_t>(content.size(), 100));
        const Bytes renamed = RenamedEntry(kind, entries.front(), text);
        FUZZ_CHECK(renamed.size() == entries.front().size());
        for (char c : EntryName(kind, renamed)) FUZZ_CHECK(c >= 0x20 && c < 0x7F);
        FUZZ_CHECK(std::equal(renamed.begin() + format.nameLength, renamed.end(),
                              entries.front().begin() + format.nameLength));
    }

    const std::vector<std::string> list = ReadLibraryList(path);
    for (const std::string& p : list) FUZZ_CHECK(!p.empty() && p.find('\n') == std::string::npos);
    const std::string listPath = (FuzzFolder() / "list.ini").string();
    FUZZ_CHECK(WriteLibraryList(listPath, list));
    FUZZ_CHECK(ReadLibraryList(listPath) == list);
    (void)LibDisplayName(std::string(content.begin(), content.end()));
    return 0;
}
