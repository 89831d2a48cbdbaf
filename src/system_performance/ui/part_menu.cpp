/*
 * Supplies the part window's pop-up menus. The Copy/Paste Part menu acts on
 * editor_.ctx.currentPart, and a generic checked-list chooser serves the control channel and solo
 * part items. Copy and paste go through CopyBlock and PasteBlock on the performance part block.
 */
#include "system_performance/ui/part_menu.h"

#include <QMenu>

#include "shell/editor.h"

namespace melkora {

PartMenu::PartMenu(Editor& editor, QObject* parent) : QObject(parent), editor_(editor) { setObjectName("D__Menu"); }

QStringList PartMenu::ControlChannelItems() {
    QStringList items;
    for (int c = 1; c <= PerfMidiChannels; ++c) items << QString("CHN. %1").arg(c);
    return items << "OFF";
}

QStringList PartMenu::SoloPartItems() {
    QStringList items{"OFF"};
    for (int p = 1; p <= PerfParts; ++p) items << QString("PART %1").arg(p);
    return items;
}

void PartMenu::showPartMenu(const QPoint& at) {
    QMenu edit("Edit");
    edit.setObjectName("mnuEditP");
    connect(edit.addAction("&Copy Part"), &QAction::triggered, this, &PartMenu::CopyPart);
    QAction* paste = edit.addAction("&Paste Part");
    // Paste is enabled according to whether the part copy slot is empty, which is read again each
    // time the menu opens.
    paste->setEnabled(!CopySlot(editor_, RecordKind::Performance, block::Part)->empty());
    connect(paste, &QAction::triggered, this, &PartMenu::PastePart);
    // exec blocks until the menu closes, so the menu can live on the stack.
    edit.exec(at);
}

int PartMenu::chooseItem(const QStringList& items, const QPoint& at, int current) {
    QMenu list;
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = list.addAction(items[i]);
        a->setData(i);
        a->setCheckable(true);
        a->setChecked(i == current);
    }
    const QAction* chosen = list.exec(at);
    // Each action carries its index, so the result is the position in items. Dismissing the menu
    // gives -1.
    return chosen ? chosen->data().toInt() : -1;
}

void PartMenu::CopyPart() {
    CopyBlock(editor_, RecordKind::Performance, block::Part, 0, editor_.ctx.currentPart, CopySource::Buffer);
}

void PartMenu::PastePart() {
    PasteBlock(editor_, RecordKind::Performance, block::Part, editor_.ctx.currentPart);
}

}  // namespace melkora
