// The application frame: child windows in an MDI area, the toolbar with the
// message line and the four-panel status bar.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <array>

#include "shell/view_events.h"

namespace melkora {

class Editor;

class MainWindow : public QMainWindow, public ViewListener {
    Q_OBJECT
public:
    explicit MainWindow(Editor& editor, QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdi() const { return mdi_; }
    // Status bar panel 1..4.
    QString statusPanel(int field) const;
    QString messageLineText() const { return spyLab_->text(); }

    // ViewListener
    void statusField(int field, const std::string& text) override;
    void messageLine(const std::string& text) override;

protected:
    Editor& editor_;

private:
    QMdiArea* mdi_;
    QLabel* spyLab_;
    std::array<QLabel*, 4> panels_{};
};

}  // namespace melkora
