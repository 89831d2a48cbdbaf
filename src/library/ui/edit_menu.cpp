/*
 * Builds the copy and paste pop-ups and control keys over the editor's clipboard slots. Enabling
 * follows one rule: copy needs an edited record of the copy kind's record, paste also needs a
 * non-empty whole-record slot, and the bank variants also need the user bank. A chosen item goes
 * through Start, which sets the copy kind and source on editor.clipboard before StartProgressJob
 * hands the job letters and pass to the progress window, or runs them in the sequencer when there
 * is none. Block menus skip that path and call CopyBlock or PasteBlock at once.
 */
#include "library/ui/edit_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "library/copy_paste.h"
#include "memory/ui/progress_window.h"
#include "rhythm/ui/rhythm_set_parts.h"
#include "shell/editor.h"

namespace melkora {

namespace {

// The whole-record slot of the copy kind's record; whether it is empty decides both paste enabling
// and the paste caption.
const EntryList& WholeSlot(const Editor& editor, int copyKind) {
    return *CopySlot(editor, CopyKindOf(copyKind).record, WholeRecord);
}

// Sets the copy kind the jobs read and starts one.
void Start(Editor& editor, QWidget* caller, const EditMenuCall& call, const char* job) {
    // Both clipboard fields are set before the job starts, because the job reads them.
    editor.clipboard.copyKind = call.copyKind;
    // Cleared only for a user-sourced copy kind in a window not showing the user bank; editor
    // windows pass userBank true, so for them it is always set.
    editor.clipboard.copyFromUser = call.userBank || CopyKindOf(call.copyKind).source != CopySource::User;
    StartProgressJob(editor, caller, job, call.pass);
}

// Which items the bank window's menu enables.
struct BankItems {
    bool copy, paste, rename;
};
// Copy follows the edited record alone, paste also needs the user bank and a filled slot, and
// rename needs only the user bank; e.g. a preset bank with a filled slot gives copy on, paste off,
// rename off.
BankItems BankEnabled(const Editor& editor, const EditMenuCall& call) {
    const bool record = HasEditedRecord(editor, CopyKindOf(call.copyKind).record);
    return {record, record && call.userBank && !WholeSlot(editor, call.copyKind).empty(), call.userBank};
}

// The first 12 characters of an entry as a menu shows them.
QString EntryName(const Bytes& entry) {
    // At most NameLength bytes; a shorter entry is read whole.
    const std::string_view name(reinterpret_cast<const char*>(entry.data()), std::min<std::size_t>(entry.size(), NameLength));
    // A doubled ampersand makes QMenu show a literal "&" instead of taking the next letter as a
    // mnemonic.
    return PrintableName(name).replace("&", "&&");
}

QAction* AddItem(QMenu& menu, const char* name, const QString& text, const char* keys) {
    QAction* a = menu.addAction(text);
    a->setObjectName(name);
    // The shortcut here shows the key text beside the item; the keys themselves are handled by
    // BankGridKey or InstallEditMenu.
    a->setShortcut(QKeySequence(keys));
    return a;
}

}  // namespace

QString PasteCaption(const Editor& editor, int copyKind, bool bankWindow) {
    // The bank caption has no trailing blank and gets one below; the editor caption already ends
    // in one, e.g. "&Paste + Write Piano 1" versus "&Paste Piano 1".
    const QString caption = bankWindow ? "&Paste + Write" : "&Paste ";
    const EntryList& slot = WholeSlot(editor, copyKind);
    if (slot.empty()) return caption;
    return caption + (bankWindow ? " " : "") + EntryName(slot.front());
}

void MenuEditShowRen(Editor& editor, QWidget* caller, const EditMenuCall& call, const QPoint& globalPos) {
    QMenu menu(caller);
    menu.setObjectName("menu_Edit");
    const BankItems on = BankEnabled(editor, call);
    QAction* copy = AddItem(menu, "mnuCopy", "&Copy", "Ctrl+C");
    QAction* paste = AddItem(menu, "mnuPaste", PasteCaption(editor, call.copyKind, true), "Ctrl+V");
    menu.addSeparator();
    QAction* send = AddItem(menu, "mnuSend", "&Send To Buffer", "Ctrl+T");
    QAction* rename = AddItem(menu, "mnuRen", "&Rename", "Ctrl+R");
    copy->setEnabled(on.copy);
    paste->setEnabled(on.paste);
    // "Send To Buffer" shares paste's enabling: it runs the same paste job without the write.
    send->setEnabled(on.paste);
    rename->setEnabled(on.rename);
    // exec blocks until the menu closes and returns nullptr when nothing is chosen, so no branch
    // runs.
    const QAction* chosen = menu.exec(globalPos);
    if (chosen == copy) Start(editor, caller, call, "C");
    else if (chosen == paste) Start(editor, caller, call, "PW");
    else if (chosen == send) Start(editor, caller, call, "P");
    else if (chosen == rename && call.rename) call.rename();
}

void MenuEditShow(Editor& editor, QWidget* caller, int copyKind, const QPoint& globalPos) {
    QMenu menu(caller);
    menu.setObjectName("menu_Edit");
    const bool record = HasEditedRecord(editor, CopyKindOf(copyKind).record);
    QAction* copy = AddItem(menu, "mnuCopy", "&Copy", "Ctrl+C");
    QAction* paste = AddItem(menu, "mnuPaste", PasteCaption(editor, copyKind, false), "Ctrl+V");
    copy->setEnabled(record);
    paste->setEnabled(record && !WholeSlot(editor, copyKind).empty());
    const QAction* chosen = menu.exec(globalPos);
    // Editor windows always use pass 0 and count as the user bank, and their paste is "P" without
    // the write.
    const EditMenuCall call{copyKind, 0, true, {}};
    if (chosen == copy) Start(editor, caller, call, "C");
    else if (chosen == paste) Start(editor, caller, call, "P");
}

// Returns true for C, V, T and R even when the item is disabled, so the caller swallows those keys
// either way.
bool BankGridKey(Editor& editor, QWidget* caller, const EditMenuCall& call, int key) {
    const BankItems on = BankEnabled(editor, call);
    switch (key) {
        case Qt::Key_C:
            if (on.copy) Start(editor, caller, call, "C");
            return true;
        case Qt::Key_V:
            if (on.paste) Start(editor, caller, call, "PW");
            return true;
        case Qt::Key_T:
            if (on.paste) Start(editor, caller, call, "P");
            return true;
        case Qt::Key_R:
            if (on.rename && call.rename) call.rename();
            return true;
        default: return false;
    }
}

void InstallEditMenu(Editor& editor, QWidget* window, int copyKind) {
    Editor* ed = &editor;
    // Each trigger repeats the menu's checks, because a key has no aboutToShow to disable it
    // beforehand; `job` points to a string literal, so capturing the pointer stays valid.
    const auto key = [&](const char* keys, const char* job) {
        auto* a = new QAction(window);
        a->setShortcut(QKeySequence(keys));
        // The key fires only while focus is inside this window, so several editor windows can
        // share Ctrl+C and Ctrl+V.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(a, &QAction::triggered, window, [ed, window, copyKind, job] {
            const EditMenuCall call{copyKind, 0, true, {}};
            const bool copying = job[0] == 'C';
            if (!HasEditedRecord(*ed, CopyKindOf(copyKind).record)) return;
            if (!copying && WholeSlot(*ed, copyKind).empty()) return;
            Start(*ed, window, call, job);
        });
        window->addAction(a);
    };
    key("Ctrl+C", "C");
    key("Ctrl+V", "P");
    // With a custom policy a right click emits customContextMenuRequested with a widget-local
    // point, mapped to global below.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(window, &QWidget::customContextMenuRequested, window, [ed, window, copyKind](const QPoint& at) {
        MenuEditShow(*ed, window, copyKind, window->mapToGlobal(at));
    });
}

void ShowBlockMenu(Editor& editor, QWidget* parent, const QPoint& globalPos, const BlockMenu& m, int index) {
    QMenu menu(parent);
    menu.setObjectName(m.objectName);
    // Unlike WholeSlot, this slot may be null and is checked before use.
    const EntryList* slot = CopySlot(editor, m.kind, m.blockCode);
    const bool full = slot && !slot->empty();
    QAction* copy = menu.addAction(m.copyText);
    QAction* paste = menu.addAction(full && m.named ? m.pasteText + " " + EntryName(slot->front()) : m.pasteText);
    copy->setEnabled(HasEditedRecord(editor, m.kind));
    paste->setEnabled(full && HasEditedRecord(editor, m.kind));
    const QAction* chosen = menu.exec(globalPos);
    // The copy reads from the buffer, starting at 0, into block `index`.
    if (chosen == copy) CopyBlock(editor, m.kind, m.blockCode, 0, index, CopySource::Buffer);
    if (chosen == paste) PasteBlock(editor, m.kind, m.blockCode, index);
}

void StartProgressJob(Editor& editor, QWidget* anyWindow, const QString& job, int pass) {
    // With no progress window the job runs in the sequencer at once, with the job text as a
    // std::string.
    if (ProgressWindow* progress = ProgressWindow::of(anyWindow)) progress->SendDatas(job, pass);
    else editor.sequencer.RunProgressJob(job.toStdString(), pass);
}

}  // namespace melkora
