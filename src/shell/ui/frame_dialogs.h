// The frame's small windows: the message window `MeSBOX`, the About window
// and the help window.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QTextBrowser>

namespace melkora {

// Caption: the application title; the text centred; one default "OK" button.
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    MessageWindow(const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_->text(); }

private:
    QLabel* text_;
};

// "   About...": product name and version, picture, contact lines, close
// button; closes as soon as it loses focus.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    static QString versionLine();  // "Melkora Ver. 1.0.1"

protected:
    void changeEvent(QEvent* e) override;

private:
    bool wasActive_ = false;
};

// Our own help text, opened at its contents.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }
    // Where the help text is: in the program's read-only data (DefaultResourceFolder).
    static QString helpFile();

private:
    QTextBrowser* browser_;
};

// The toolbar and About pictures, drawn here. Mode 0 system, 1 performance,
// 2 patch, 3 rhythm.
QPixmap modePicture(int mode, int size);
QPixmap aboutPicture(int size);

}  // namespace melkora
