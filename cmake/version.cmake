# Writes the program's version into one small source file: the project
# version, and the git description when the tree is a git checkout. Run at
# every build; the file is rewritten only when its text changes, so a new
# commit recompiles this one file and relinks the two programs, nothing else.
# In: VERSION, SOURCE_DIR, OUTPUT.
set(text "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --tags --always --dirty
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND NOT described STREQUAL "")
    set(text "${VERSION} (${described})")
  endif()
endif()
set(content "// Written by cmake/version.cmake at build time.
#include \"app/version.h\"

const char* melkora::ProgramVersion() { return \"${text}\"; }
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
