#include <QApplication>

#include "device_link/rtmidi_backend.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/qt_scheduler.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    melkora::RtMidiBackend hardware;  // outlives the editor's open ports
    melkora::Editor editor;
    editor.midiSystem.addBackend(&hardware, true);
    melkora::QtScheduler scheduler;
    editor.scheduler = &scheduler;
    melkora::MainWindow frame(editor);
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}
