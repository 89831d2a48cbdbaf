// The version both programs print with --version and the About box shows:
// the project version, and the git description of the tree it was built
// from when that was a checkout ("1.0.1 (d7337e3)"). Defined in a source
// file the build writes, so that a new commit recompiles that file alone.
#pragma once

namespace melkora {

const char* ProgramVersion();

}  // namespace melkora
