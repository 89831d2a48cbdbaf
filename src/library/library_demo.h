// Library files to look at: a few patches, MFX settings and rhythm tones of
// the built-in instrument, written to a folder and loaded into the
// librarians (the screenshot run shows them).
#pragma once

#include <string>

namespace melkora {

class Editor;

// Writes "Demo Patches.xpl", "Demo Effects.mfx" and "Demo Tones.xrl" into
// `folder` and adds each to its librarian as the current library.
void LoadDemoLibraries(Editor& editor, const std::string& folder);

}  // namespace melkora
