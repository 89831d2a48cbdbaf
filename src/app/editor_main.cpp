#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/ui/every_window.h"
#include "app/version.h"
#include "catalogues/name_files.h"
#include "effects/effect_demo.h"
#include "device_link/rtmidi_backend.h"
#include "library/library_demo.h"
#include "memory/command_line_file.h"
#include "memory/data_folder.h"
#include "memory/startup.h"
#include "memory/ui/file_windows.h"
#include "memory/ui/single_instance.h"
#include "memory/ui/splash.h"
#include "patch/patch_demo.h"
#include "shell/editor.h"
#include "shell/ui/frame_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell/ui/qt_scheduler.h"
#include "shell/ui/screenshots.h"
#include "system_performance/perf_demo.h"
#include "system_performance/ui/perform_window.h"

namespace {

QString Joined(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& l : lines) out << QString::fromStdString(l);
    return out.join('\n');
}

// The end signals (SIGTERM and SIGHUP at a logout or shutdown, SIGINT from a
// terminal) end the editor's event loop, after `onEnd`. The handler only
// writes a byte to a socket; the event loop reads it and does the rest.
int endSignalSocket = -1;

extern "C" void EndSignalArrived(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endSignalSocket, &byte, 1);
    errno = saved;
}

class EndSignals {
public:
    EndSignals() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
        for (int fd : fds) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        endSignalSocket = fds[0];
        readEnd_ = fds[1];
        notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char bytes[16];
            while (::read(readEnd_, bytes, sizeof bytes) > 0) {
            }
            signalled = true;
            if (onEnd) onEnd();
            // Ends every event loop, a message box's among them, asking no window.
            QApplication::exit(0);
        });
        struct sigaction action {};
        action.sa_handler = &EndSignalArrived;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    std::function<void()> onEnd;
    // True once a signal ended the editor: nobody may be there to answer a message box.
    bool signalled = false;

private:
    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// True when the command line asks for the version alone: answered before
// the window system is opened, so it works without a display.
bool VersionAsked(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) return true;
    return false;
}

// The program's icon in every size the resources hold.
QIcon ProgramIcon() {
    QIcon icon;
    const std::filesystem::path folder = melkora::DefaultResourceFolder() / "icons";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QString::fromStdString((folder / ("melkora-" + std::to_string(size) + ".png")).string());
        if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
    }
    return icon;
}

// The program's own read-only files that are not where the program looks for
// them: an installation that lost them shows empty lists and no help.
std::vector<std::string> MissingProgramFiles(const melkora::Editor& editor) {
    std::vector<std::string> problems;
    std::vector<std::filesystem::path> missing = editor.lists.missingFiles;
    missing.insert(missing.end(), editor.catalogues.missingFiles.begin(), editor.catalogues.missingFiles.end());
    if (!QFile::exists(melkora::HelpWindow::helpFile()))
        missing.emplace_back(melkora::HelpWindow::helpFile().toStdString());
    for (const auto& path : missing) problems.push_back("The program file " + path.string() + " is missing.");
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    if (VersionAsked(argc, argv)) {
        std::printf("melkora %s\n", melkora::ProgramVersion());
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Melkora");
    QApplication::setApplicationVersion(melkora::ProgramVersion());
    QApplication::setWindowIcon(ProgramIcon());
    // The desktop entry's name, so that the window system matches windows to it.
    QGuiApplication::setDesktopFileName("melkora");
    QCommandLineParser options;
    options.addHelpOption();
    options.addVersionOption();
    QCommandLineOption screenshots("screenshots", "Save a picture of every window in DIR and exit.", "DIR");
    options.addOption(screenshots);
    QCommandLineOption dataDir("data-dir", "Keep the settings and memory images in DIR instead of the per-user data folder.",
                               "DIR");
    options.addOption(dataDir);
    options.addPositionalArgument("file", "A data file to load at start.", "[file]");
    options.process(app);
    const bool screenshotRun = options.isSet(screenshots);
    EndSignals endSignals;

    std::string folder, error;
    if (!melkora::PrepareDataFolder(options.value(dataDir).toStdString(), folder, &error)) {
        QMessageBox::critical(nullptr, "Melkora", QString::fromStdString(error));
        return 1;
    }
    // One editor per data folder.
    const auto lock = melkora::LockDataFolder(QString::fromStdString(folder));
    if (!lock) {
        QMessageBox::warning(nullptr, "Melkora", melkora::AlreadyRunningText);
        return 0;
    }

    melkora::RtMidiBackend hardware;  // outlives the editor's open ports
    melkora::Editor editor;
    editor.midiSystem.addBackend(&hardware, true);
    melkora::QtScheduler scheduler;
    editor.scheduler = &scheduler;
    editor.dataFolder = folder;
    // Settings, model, images, value lists and catalogues.
    std::vector<std::string> startProblems = melkora::StartUp(editor);
    for (std::string& p : MissingProgramFiles(editor)) startProblems.push_back(std::move(p));

    melkora::Splash splash;
    splash.show();

    std::unique_ptr<melkora::MainWindow> frame;
    std::unique_ptr<melkora::FileWindows> files;
    endSignals.onEnd = [&frame] {
        if (frame) frame->close();  // as File > Exit
    };
    melkora::CommandLineFile commandLineFile(editor);
    const QString commandLine = options.positionalArguments().join(' ');
    // The built-in instrument's patches hold values to explore (and to fill screenshots).
    melkora::StoreDemoPatches(editor.virtualXV.memory);
    melkora::StoreDemoPerformance(editor.virtualXV.memory);
    // What the user wrote into it on earlier runs (not for the pictures: they show the demo content).
    if (!screenshotRun)
        for (std::string& p : melkora::LoadInstrumentMemory(editor.virtualXV.memory, folder))
            startProblems.push_back(std::move(p));
    auto loadMainWindow = [&] {
        editor.ctx.mode = melkora::NoMode;  // until the user picks a mode
        editor.link.setDeviceId(melkora::DefaultDeviceId);
        editor.player.setPlayVelocity(100);
        frame = std::make_unique<melkora::MainWindow>(editor);
        frame->resize(1180, 800);
        files = std::make_unique<melkora::FileWindows>(editor, *frame);
        melkora::InstallEveryWindow(editor, *frame);  // the frame owns them
        frame->show();  // before the splash closes, so the program never has no window
        splash.close();
        // After the frame is up, so that a file that does not load has its message box over it.
        commandLineFile.load(commandLine.toStdString());
        if (!startProblems.empty()) editor.events.message(Joined(startProblems).toStdString());
    };

    if (screenshotRun) {
        loadMainWindow();
        melkora::ReceivePerformanceNow(editor, frame.get());  // the performance windows show what arrived
        melkora::StoreDemoEffects(editor);  // effect windows with many rows
        const QTemporaryDir libraries;      // librarians with a library loaded
        melkora::LoadDemoLibraries(editor, libraries.path().toStdString());
        // Nobody reads a message box in a picture run: the problems go to stderr too.
        for (const std::string& p : startProblems) std::fprintf(stderr, "melkora: %s\n", p.c_str());
        QStringList written = melkora::saveScreenshots(*frame, options.value(screenshots));
        // The frame's windows are in already; the splash is not one of them.
        splash.show();
        QApplication::processEvents();
        const QString splashPath = QDir(options.value(screenshots)).filePath(splash.objectName() + ".png");
        if (splash.grab().save(splashPath)) written << splashPath;
        splash.hide();
        for (const QString& f : written) std::printf("%s\n", qPrintable(f));
        return written.isEmpty() ? 1 : 0;
    }

    QTimer::singleShot(melkora::SplashMilliseconds, loadMainWindow);
    const int code = app.exec();

    // Settings first, then the three images under the current model's names,
    // the library lists and the built-in instrument's memory.
    std::vector<std::string> saveProblems = melkora::ShutDown(editor);
    for (const std::string& path : melkora::WriteLibraryLists(editor)) saveProblems.push_back("Could not save " + path);
    for (std::string& p : melkora::SaveInstrumentMemory(editor.virtualXV.memory, folder)) saveProblems.push_back(std::move(p));
    if (!saveProblems.empty()) {
        if (endSignals.signalled) std::fprintf(stderr, "%s\n", qPrintable(Joined(saveProblems)));
        else QMessageBox::warning(nullptr, "Melkora", Joined(saveProblems));
    }
    files.reset();
    frame.reset();
    return code;
}
