// The on/off picture of the performance windows' switches: a small lamp,
// lit while the switch is on. A left click is reported; the window applies
// the flipped value, and the picture follows what was applied.
#pragma once

#include <QWidget>

namespace melkora {

class SwitchPicture : public QWidget {
    Q_OBJECT
public:
    explicit SwitchPicture(QWidget* parent = nullptr);
    bool isOn() const { return on_; }
    void setOn(bool on);
    QSize sizeHint() const override { return {22, 16}; }

signals:
    void clicked();
    // The pointer entered (true) or left (false) the picture.
    void hovered(bool inside);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool on_ = false;
};

}  // namespace melkora
