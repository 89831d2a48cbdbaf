// A JACK server of a test's own: the dummy driver under a name of its own, which
// the test's MIDI clients and the programs it starts pick through
// JACK_DEFAULT_SERVER. Stopped when the object goes, also when a test fails.
#pragma once

#include <rtmidi/RtMidi.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace melkora::testing {

// Tests that need real MIDI ports must run where CI is set; elsewhere they
// are skipped when no JACK server can start.
inline bool RealPortsRequired() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::string(ci) != "0" && std::string(ci) != "false";
}

class JackServer {
public:
    // The dummy driver's period in frames at 48 kHz: a MIDI message waits for
    // the next period at each hop.
    explicit JackServer(int periodFrames = 64) : period_(std::to_string(periodFrames)) {}
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;
    ~JackServer() { stop(); }

    // Starts the server and waits until clients can connect; false and the
    // reason when it does not come up. Names come from a small fixed set: a
    // server killed without its clean-up keeps its entry in JACK's registry
    // of eight servers, and only a later server of the same name reclaims it.
    bool start(std::string* why) {
        for (int slot = 0; slot < 8; ++slot) {
            name_ = "melkora-test-" + std::to_string(slot);
            std::string log;
            switch (launch(why, &log)) {
            case Launch::Up: return true;
            case Launch::Stuck: return false;
            case Launch::Ended: break;
            }
            if (log.find("Too many servers") != std::string::npos) {
                *why = "JACK's registry of eight servers is full, of servers that may have ended without "
                       "clean-up: start and stop jackd once under each name it holds (strings "
                       "/dev/shm/jack-shm-registry)";
                return false;
            }
            // Otherwise a server of this name runs: try the next name.
        }
        return false;
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }

    const std::string& name() const { return name_; }

private:
    enum class Launch { Up, Ended, Stuck };

    // One attempt under name_; a server that ends at once leaves its output
    // in *log.
    Launch launch(std::string* why, std::string* log) {
        char logPath[] = "/tmp/melkora-jackd-XXXXXX";
        const int logFd = mkstemp(logPath);
        if (logFd < 0) {
            *why = "no temporary file for jackd's output";
            return Launch::Stuck;
        }
        close(logFd);
        // Synchronous mode (-S): a late client delays the cycle instead of
        // losing its MIDI events, which a busy machine would otherwise cause.
        std::vector<std::string> args = {"jackd", "-S", "--no-realtime", "-n", name_};
        for (const char* arg : {"-d", "dummy", "-r", "48000", "-p"}) args.push_back(arg);
        args.push_back(period_);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, logPath, O_WRONLY | O_TRUNC, 0);
        const int failed = posix_spawnp(&pid_, "jackd", &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (failed) {
            pid_ = -1;
            unlink(logPath);
            *why = "jackd cannot be started (Debian package jackd2)";
            return Launch::Stuck;
        }
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                std::ifstream in(logPath);
                log->assign(std::istreambuf_iterator<char>(in), {});
                unlink(logPath);
                *why = "jackd ended at once (exit status " + std::to_string(WEXITSTATUS(status)) +
                       "): " + LastLine(*log);
                return Launch::Ended;
            }
            if (accepting()) {
                unlink(logPath);
                return Launch::Up;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        unlink(logPath);
        *why = "jackd did not accept clients within 10 s";
        stop();
        return Launch::Stuck;
    }

    static std::string LastLine(const std::string& text) {
        const std::size_t end = text.find_last_not_of('\n');
        if (end == std::string::npos) return {};
        const std::size_t newline = text.rfind('\n', end);
        const std::size_t begin = newline == std::string::npos ? 0 : newline + 1;
        return text.substr(begin, end + 1 - begin);
    }

    // A JACK client connects: RtMidi only warns when the server is not there.
    static bool accepting() {
        std::string warning;
        try {
            RtMidiIn probe(RtMidi::UNIX_JACK, "melkora-test-probe");
            probe.setErrorCallback(
                [](RtMidiError::Type, const std::string& text, void* user) { *static_cast<std::string*>(user) = text; },
                &warning);
            probe.getPortCount();
        } catch (const RtMidiError& e) {
            return false;
        }
        return warning.empty();
    }

    std::string period_;
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace melkora::testing
