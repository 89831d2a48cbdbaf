#include <cstdio>
#include <cstring>

#include "shell/editor.h"

namespace {

void PrintHelp() {
    std::puts("usage: melkora-cli COMMAND [OPTIONS]\n"
              "\n"
              "commands:\n"
              "  --help    this text");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintHelp();
        return argc < 2 ? 1 : 0;
    }
    std::fprintf(stderr, "melkora-cli: unknown command '%s' (see --help)\n", argv[1]);
    return 2;
}
