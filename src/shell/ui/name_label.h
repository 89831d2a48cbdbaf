// A record's name as a large label. A click lays a rename box over it: every
// change of the box's text is passed on at once (the instrument hears each
// key), and Enter or leaving the box ends the rename.
#pragma once

#include <QLabel>
#include <functional>

class QLineEdit;

namespace melkora {

// What a rename box says about the characters a name keeps.
inline constexpr const char* PlainNameNote = "Names keep plain ASCII characters only: \"\u00e9\" becomes \"e\", other characters are left out";

// Makes a rename box keep names in plain ASCII as they are typed: accented
// letters become their plain letters, other characters are left out, and the
// box says so when it changed what was typed.
void KeepPlainAscii(QLineEdit* box);

class NameLabel : public QLabel {
    Q_OBJECT
public:
    // The label and its box are children of `window`, over which the box is laid.
    NameLabel(const QString& objectName, const QString& text, int minimumWidth, QWidget* window);

    // Called with the box's whole text at every change.
    std::function<void(const QString& text)> onRename;
    QLineEdit* box() const { return box_; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QLineEdit* box_;
};

}  // namespace melkora
