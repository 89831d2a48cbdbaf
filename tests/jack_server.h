// A JACK server of a test's own: the dummy driver under a unique name, which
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
#include <string>
#include <thread>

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
    // reason when it does not come up.
    bool start(std::string* why) {
        static int serial = 0;
        name_ = "melkora-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        // Synchronous mode: a late client delays the cycle instead of losing
        // its MIDI events, which a busy machine would otherwise cause.
        const std::string args[] = {"jackd", "-S", "--no-realtime", "-n", name_, "-d", "dummy", "-r", "48000",
                                    "-p", period_};
        char* argv[std::size(args) + 1];
        for (std::size_t i = 0; i < std::size(args); ++i) argv[i] = const_cast<char*>(args[i].c_str());
        argv[std::size(args)] = nullptr;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&pid_, "jackd", &files, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&files);
        if (failed) {
            pid_ = -1;
            *why = "jackd cannot be started (Debian package jackd2)";
            return false;
        }
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                *why = "jackd ended at once (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
                return false;
            }
            if (accepting()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        *why = "jackd did not accept clients within 10 s";
        stop();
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
