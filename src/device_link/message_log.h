// Texts of the two message views: the last System Exclusive message put on
// the output, and the log of sent messages.
#pragma once

#include <deque>
#include <string>

#include "ground/images.h"

namespace melkora {

// Byte text of a message without the final ",".
std::string LastCommandText(const Bytes& message);
// One line per message, oldest first, each ending in CR LF.
std::string MidiLogText(const std::deque<Bytes>& history);

}  // namespace melkora
