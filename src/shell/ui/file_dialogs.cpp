/*
 * Turns a FileDialogRequest into a desktop file dialog. startPath joins the start folder with the
 * proposed file name, and selectedFilter picks the 1-based entry of the ";;"-separated filter
 * list. Open uses the static Qt call, while save builds a QFileDialog object so that it can set a
 * default suffix and a preselected filter.
 */
#include "shell/ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace melkora {

namespace {
QString startPath(const FileDialogRequest& r) {
    if (r.fileName.isEmpty()) return r.initDir;
    // A relative name is placed in the start folder: "a.xb8" with "/data" gives "/data/a.xb8". An
    // absolute name, or an empty start folder, leaves the name as given.
    return QFileInfo(r.fileName).isAbsolute() || r.initDir.isEmpty() ? r.fileName : QDir(r.initDir).filePath(r.fileName);
}
QString selectedFilter(const FileDialogRequest& r) {
    const QStringList filters = r.filter.split(";;", Qt::SkipEmptyParts);
    // With "A;;B" and index 2, this gives "B". An index below 1 or past the end gives an empty
    // string, and showSave then selects no filter.
    return r.filterIndex >= 1 && r.filterIndex <= filters.size() ? filters[r.filterIndex - 1] : QString();
}
}  // namespace

QString DesktopFileDialogs::showOpen(QWidget* parent, const FileDialogRequest& r) {
    QString filter = selectedFilter(r);
    return QFileDialog::getOpenFileName(parent, r.title, startPath(r), r.filter, &filter);
}

QString DesktopFileDialogs::showSave(QWidget* parent, const FileDialogRequest& r) {
    QFileDialog dialog(parent, r.title, startPath(r), r.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(r.defaultExt);
    if (const QString f = selectedFilter(r); !f.isEmpty()) dialog.selectNameFilter(f);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace melkora
