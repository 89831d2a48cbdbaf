// Edits made on the instrument's own panel: the instrument reports each as a
// short DT1, which the dispatcher queues. Draining the queue applies every
// change where it belongs: through the editing operation when the parameter
// is one the editor is showing now (the windows follow), otherwise straight
// into the image. Nothing is ever sent back.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "device_link/sysex.h"

namespace melkora {

class Editor;

// What became of one parameter of a queued message.
struct PanelOutcome {
    enum Kind { Applied, Stored, Ignored, ModeChange } kind = Ignored;
    int position = -1;  // the buffer image offset of its first byte
    Bytes bytes;        // the bytes stored
};

// Applies one queued text (a1 a2 a3 a4, data, checksum, F7) with the display
// flag set and shows it on the message line; returns what became of each
// parameter it carries (nothing for the second system block, which is only
// ever taken from files).
std::vector<PanelOutcome> ApplyParameter(Editor& editor, std::span<const std::uint8_t> queued);

// Applies every queued text, oldest first, and empties the queue.
void ApplyQueuedParameters(Editor& editor);

}  // namespace melkora
