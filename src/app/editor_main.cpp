#include <QApplication>
#include <QMainWindow>

#include "shell/editor.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    melkora::Editor editor;
    QMainWindow frame;
    frame.setWindowTitle("Melkora");
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}
