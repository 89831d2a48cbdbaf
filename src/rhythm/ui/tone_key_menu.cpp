#include "rhythm/ui/tone_key_menu.h"

#include <QMenu>
#include <QPoint>

#include "library/copy_paste.h"
#include "rhythm/ui/rhythm_set_parts.h"
#include "shell/editor.h"

namespace melkora {

QString PasteToneKeyCaption(const Editor& editor) {
    const QString caption = "&Paste Tone Key";
    const EntryList* slot = CopySlot(editor, RecordKind::Rhythm, block::Key);
    if (!slot || slot->empty()) return caption;
    const Bytes& entry = slot->front();
    const std::string_view name(reinterpret_cast<const char*>(entry.data()), std::min<std::size_t>(entry.size(), NameLength));
    return caption + " " + PrintableName(name).replace("&", "&&");
}

void ShowToneKeyMenu(Editor& editor, QWidget* parent, const QPoint& globalPos) {
    QMenu menu(parent);
    menu.setObjectName("mnuEditR");
    QAction* copy = menu.addAction("&Copy Tone Key");
    QAction* paste = menu.addAction(PasteToneKeyCaption(editor));
    const EntryList* slot = CopySlot(editor, RecordKind::Rhythm, block::Key);
    paste->setEnabled(slot && !slot->empty());
    const QAction* chosen = menu.exec(globalPos);
    const int key = editor.ctx.currentKey;
    if (chosen == copy) CopyBlock(editor, RecordKind::Rhythm, block::Key, 0, key, CopySource::Buffer);
    if (chosen == paste) PasteBlock(editor, RecordKind::Rhythm, block::Key, key);
}

}  // namespace melkora
