// `menu_Edit`, the shared "Edit" pop-up of copy and paste: "&Copy",
// "&Paste", "&Send To Buffer" and "&Rename". The bank windows open it with
// every item (`MenuEditShowRen`: paste writes the entry into the user row),
// the patch, performance and rhythm set windows with copy and paste only
// (`MenuEditShow`: paste sends the entry to the record being edited). The
// items start the progress jobs "C", "P" and "PW" with the pass number.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

#include "ground/images.h"

class QWidget;

namespace melkora {

class Editor;

// What a window hands the menu: the copy kind (1..6), the pass number
// (`PassI`: the bank window's row or performance index, 0 for an editor
// window), whether the bank window shows its user bank, and the bank
// window's renaming of its current cell.
struct EditMenuCall {
    int copyKind = 0;
    int pass = 0;
    bool userBank = false;
    std::function<void()> rename;
};

// The paste item's caption: "&Paste + Write " (bank windows) or "&Paste "
// (editor windows) and the first 12 characters of the whole-record entry;
// "&Paste + Write" or "&Paste " alone when the slot is empty.
QString PasteCaption(const Editor& editor, int copyKind, bool bankWindow);

// Bank windows: every item; paste and "&Send To Buffer" need an entry and
// the user bank, "&Rename" the user bank.
void MenuEditShowRen(Editor& editor, QWidget* caller, const EditMenuCall& call, const QPoint& globalPos);
// Patch (copy kind 4), performance (2) and rhythm set (6) windows.
void MenuEditShow(Editor& editor, QWidget* caller, int copyKind, const QPoint& globalPos);

// A bank grid's key with the control key alone: C copies, V pastes and
// writes (user bank), T sends to the buffer (as the menu's item), R renames
// (user bank). True when the key is one of these (acted on or not).
bool BankGridKey(Editor& editor, QWidget* caller, const EditMenuCall& call, int key);

// Ctrl+C and Ctrl+V of an editor window (copy and paste of the record being
// edited through "C" and "P") and its right click, which opens MenuEditShow.
void InstallEditMenu(Editor& editor, QWidget* window, int copyKind);

// The block commands of the editors' small menus ("&Copy Tone", "&Paste
// Tone" ...): copy block `index` of the record being edited into its slot,
// or paste the slot's first entry into it; no progress window. The paste
// item needs an entry; `named` adds a blank and the entry's first 12
// characters to its caption.
struct BlockMenu {
    const char* objectName;
    RecordKind kind;
    int blockCode;
    QString copyText, pasteText;
    bool named = false;
};
void ShowBlockMenu(Editor& editor, QWidget* parent, const QPoint& globalPos, const BlockMenu& menu, int index);

// Starts a progress job with its pass number: through the progress window of
// the frame that holds `anyWindow`, or at once where there is none.
void StartProgressJob(Editor& editor, QWidget* anyWindow, const QString& job, int pass);

}  // namespace melkora
