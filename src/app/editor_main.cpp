#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/qt_scheduler.h"
#include "shell/ui/screenshots.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Melkora");
    QCommandLineParser options;
    options.addHelpOption();
    QCommandLineOption screenshots("screenshots", "Save a picture of every window in DIR and exit.", "DIR");
    options.addOption(screenshots);
    options.process(app);

    melkora::Editor editor;
    melkora::QtScheduler scheduler;
    editor.scheduler = &scheduler;
    melkora::MainWindow frame(editor);
    frame.resize(1180, 800);
    frame.show();
    if (options.isSet(screenshots)) {
        const QStringList files = melkora::saveScreenshots(frame, options.value(screenshots));
        for (const QString& f : files) std::printf("%s\n", qPrintable(f));
        return files.isEmpty() ? 1 : 0;
    }
    return app.exec();
}
