// Open and save dialogs behind a small interface, so that windows never block
// a test: the application uses the desktop's dialogs, tests and the
// screenshot run give prepared answers.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class QWidget;

namespace melkora {

struct FileDialogRequest {
    QString title;
    QString filter;       // "Data (*.xb8)|All (*.*)" style: entries separated by ";;"
    int filterIndex = 1;  // 1-based
    QString defaultExt;   // without the dot
    QString initDir;
    QString fileName;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, empty when cancelled. Open requires an existing file;
    // save asks before overwriting.
    virtual QString showOpen(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString showSave(QWidget* parent, const FileDialogRequest& request) = 0;
};

class DesktopFileDialogs : public FileDialogs {
public:
    QString showOpen(QWidget* parent, const FileDialogRequest& request) override;
    QString showSave(QWidget* parent, const FileDialogRequest& request) override;
};

// Answers prepared in advance, one per call (empty = cancelled); keeps the requests.
class PreparedFileDialogs : public FileDialogs {
public:
    void answer(const QString& path) { answers_.push_back(path); }
    QString showOpen(QWidget*, const FileDialogRequest& request) override { return next(request); }
    QString showSave(QWidget*, const FileDialogRequest& request) override { return next(request); }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }

private:
    QString next(const FileDialogRequest& request) {
        requests_.push_back(request);
        if (answers_.empty()) return {};
        QString a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::deque<QString> answers_;
    std::vector<FileDialogRequest> requests_;
};

}  // namespace melkora
