// `D__Menu`: the part window's menu "Edit" ("&Copy Part", "&Paste Part" for
// the selected part) and the two pop-up lists of the performance window, the
// MFX control channel and the solo part. Choosing a list item gives its index.
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

class QMenu;

namespace melkora {

class Editor;

class PartMenu : public QObject {
    Q_OBJECT
public:
    PartMenu(Editor& editor, QObject* parent = nullptr);

    // Items 0..15 "CHN. 1".."CHN. 16", item 16 "OFF".
    static QStringList ControlChannelItems();
    // Item 0 "OFF", items 1..32 "PART 1".."PART 32".
    static QStringList SoloPartItems();

    // The part menu at `at` (screen position) for the selected part;
    // "&Paste Part" is enabled only while the clipboard holds a part.
    void showPartMenu(const QPoint& at);
    // The list at `at` with `current` checked; the chosen index or -1.
    int chooseItem(const QStringList& items, const QPoint& at, int current);

    // The selected part's 33 bytes go to the part clipboard; the instrument
    // is asked for the same part, whose answer replaces them.
    void CopyPart();
    // The clipboard's part goes to the selected part (sent and shown).
    void PastePart();

private:
    Editor& editor_;
};

}  // namespace melkora
