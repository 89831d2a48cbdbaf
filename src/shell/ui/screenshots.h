// Renders every window that exists to PNG files: the main window in each
// mode, each child window, and the frame's own small windows.
#pragma once

#include <QString>
#include <QStringList>

namespace melkora {

class MainWindow;

// Returns the files written.
QStringList saveScreenshots(MainWindow& frame, const QString& directory);

}  // namespace melkora
