// Effects to look at: MFX type 73 with its defaults, the chorus "DELAY" and
// the reverb "SRV HALL", in the buffer's performance, patch and rhythm set.
#pragma once

namespace melkora {

class Editor;

// Stored in the editor's images and in the built-in instrument's memory.
void StoreDemoEffects(Editor& editor);

}  // namespace melkora
