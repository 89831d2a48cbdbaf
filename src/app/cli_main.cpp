/*
 * Collects the program's subcommands in a registry as their static CliCommand objects are
 * constructed, turns the command line into a CliArgs, and hands it to the command whose name
 * matches. main takes --data-dir out wherever it appears, treats the first remaining word as the
 * command and passes every later word through as raw text. The CliArgs helpers then scan those
 * words for options, flags and positional words on each call. Help and version are answered before
 * the registry is searched.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/cli.h"
#include "app/version.h"

namespace melkora {

namespace {
// A function-local static, so the vector exists before any command object in another source file
// registers itself during static initialisation; help lists commands in that registration order.
std::vector<const CliCommand*>& Registry() {
    static std::vector<const CliCommand*> commands;
    return commands;
}
}  // namespace

// Stores the object's own address, so a command must outlive every use of the registry; the
// commands shown are namespace-scope constants.
CliCommand::CliCommand(const char* n, const char* u, Run r) : name(n), usage(u), run(r) { Registry().push_back(this); }

const std::vector<const CliCommand*>& CliCommands() { return Registry(); }

// Returns the word after the first match; a name in last place has no value and yields fallback,
// as an absent one does. For example, {"-o","x"} gives "x" for "-o".
std::string CliArgs::option(const std::string& name, const std::string& fallback) const {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return fallback;
}

// True when the word appears anywhere, even as another option's value.
bool CliArgs::flag(const std::string& name) const {
    for (const std::string& a : args)
        if (a == name) return true;
    return false;
}

// Skips each listed option together with its value, and any other word starting with "--". An
// unlisted value-taking option loses only its name, so its value stays positional. For example,
// {"perf","--master","3"} with "--master" listed gives {"perf"}.
std::vector<std::string> CliArgs::positional(const std::vector<std::string>& optionsWithValue) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool takesValue = false;
        for (const std::string& o : optionsWithValue) takesValue |= args[i] == o;
        if (takesValue) ++i;
        else if (args[i].rfind("--", 0) != 0) out.push_back(args[i]);
    }
    return out;
}

}  // namespace melkora

namespace {

void PrintHelp() {
    std::puts("usage: melkora-cli COMMAND [OPTIONS] [--data-dir DIR]\n\ncommands:");
    for (const melkora::CliCommand* c : melkora::CliCommands()) std::printf("  %-10s %s\n", c->name, c->usage);
    std::puts("  --help     this text\n  --version  the program's version\n\n--data-dir DIR reads and writes settings and images in DIR instead of the\nper-user data folder.");
}

}  // namespace

int main(int argc, char** argv) {
    melkora::CliArgs cli;
    for (int i = 1; i < argc; ++i) {
        // Taken before the command, so "--data-dir DIR" never reaches cli.args.
        if (std::strcmp(argv[i], "--data-dir") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "melkora-cli: --data-dir needs a folder\n");
                return 2;
            }
            cli.dataDir = argv[++i];
        } else if (cli.command.empty()) {
            cli.command = argv[i];
        } else {
            cli.args.push_back(argv[i]);
        }
    }
    if (cli.command.empty() || cli.command == "--help" || cli.command == "-h" || cli.command == "help") {
        PrintHelp();
        // A missing command prints help and fails with 2; an explicit help request succeeds.
        return cli.command.empty() ? 2 : 0;
    }
    if (cli.command == "--version") {
        if (!cli.args.empty()) {
            std::fprintf(stderr, "melkora-cli: --version takes no arguments\n");
            return 2;
        }
        std::printf("melkora-cli %s\n", melkora::ProgramVersion());
        return 0;
    }
    for (const melkora::CliCommand* c : melkora::CliCommands())
        if (cli.command == c->name) return c->run(cli);
    std::fprintf(stderr, "melkora-cli: unknown command '%s' (see --help)\n", cli.command.c_str());
    return 2;
}
