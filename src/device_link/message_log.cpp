/*
 * Makes the message views' texts from ByteText, cutting its last character; an empty message gives
 * an empty line.
 */
#include "device_link/message_log.h"

#include "device_link/sysex.h"

namespace melkora {

std::string LastCommandText(const Bytes& message) {
    std::string text = ByteText(message);
    if (!text.empty()) text.pop_back();
    return text;
}

std::string MidiLogText(const std::deque<Bytes>& history) {
    std::string text;
    for (const Bytes& m : history) text += LastCommandText(m) + "\r\n";
    return text;
}

}  // namespace melkora
