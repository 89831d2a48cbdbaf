// The splash window shown while the editor starts: a picture stretched to
// the window and the version line.
#pragma once

#include <QLabel>
#include <QWidget>

namespace melkora {

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);

    // " Ver. 1.0.1"
    QString versionText() const { return version_->text(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* version_;
};

// How long the splash stays before the main window loads: 1.5 s, none for
// tests and the screenshot run.
constexpr int SplashMilliseconds = 1500;

}  // namespace melkora
