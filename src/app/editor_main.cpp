#include <QApplication>

#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/qt_scheduler.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    melkora::Editor editor;
    melkora::QtScheduler scheduler;
    editor.scheduler = &scheduler;
    melkora::MainWindow frame(editor);
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}
