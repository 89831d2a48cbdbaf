/*
 * Builds and checks Roland System Exclusive messages, and puts them on the output through
 * SysexLink. Frame lays out every DT1 and RQ1 message. CheckDT1 tests an incoming message in a
 * fixed order and reports the first fault it finds. SysexLink::send keeps each message as the last
 * one and in a capped history, then sends it, shows it and reports it. DeviceInq reads an identity
 * reply, takes over its device ID and asks for the first block.
 */
#include "device_link/sysex.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "device_link/midi_output.h"
#include "ground/view_events.h"

namespace melkora {

const Bytes IdentityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// Example: address 10 00 00 00 with data 05 sums to 21, so the checksum is 128 - 21 = 107 (6B).
std::uint8_t Checksum(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    const unsigned rest = sum % 128;
    return static_cast<std::uint8_t>(rest == 0 ? 0 : 128 - rest);
}

namespace {

// The size is 12 bytes plus the payload, so an RQ1 with its 4 size bytes comes to 16 bytes.
Bytes Frame(std::uint8_t deviceId, std::uint8_t command, const Address& address,
            std::span<const std::uint8_t> payload) {
    // header (5), command, address (4), payload, checksum, F7
    Bytes m(12 + payload.size());
    const std::uint8_t head[] = {0xF0, 0x41, deviceId, 0x00, 0x10, command};
    std::copy(std::begin(head), std::end(head), m.begin());
    std::copy(address.begin(), address.end(), m.begin() + 6);
    std::copy(payload.begin(), payload.end(), m.begin() + 10);
    // The checksum covers only the address and the payload, starting at offset 6, not the header
    // or the command.
    m[10 + payload.size()] = Checksum(std::span(m).subspan(6, 4 + payload.size()));
    m.back() = 0xF7;
    return m;
}

}  // namespace

Bytes BuildDT1(std::uint8_t deviceId, const Address& address, std::span<const std::uint8_t> data) {
    return Frame(deviceId, CmdDT1, address, data);
}

Bytes BuildRQ1(std::uint8_t deviceId, const Address& address, const Address& size) {
    return Frame(deviceId, CmdRQ1, address, size);
}

std::string ByteText(std::span<const std::uint8_t> message) {
    // Hexadecimal without leading zeros, each byte followed by a comma.
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(message.size() * 3);
    for (std::uint8_t b : message) {
        // Example: 05 becomes "5," and F0 becomes "F0,".
        if (b >= 0x10) text += Digits[b >> 4];
        text += Digits[b & 0x0F];
        text += ',';
    }
    return text;
}

std::string MessageLineText(std::span<const std::uint8_t> message) {
    // Messages of up to 200 bytes are written out byte by byte; longer ones show only their
    // length.
    if (message.size() <= 200) return " Syx: " + ByteText(message);
    return " Message: " + std::to_string(message.size()) + " Bytes";
}

Dt1Fault CheckDT1(std::span<const std::uint8_t> m, std::optional<std::uint8_t> deviceId) {
    // F0 41 dd 00 10 12 a1 a2 a3 a4 data.. sum F7
    if (m.size() < 12 || m.front() != 0xF0 || m.back() != 0xF7) return Dt1Fault::Framing;
    // The checks run in order and the first failure wins: a message from another maker that also
    // has a bad checksum reports OtherMaker.
    if (m[1] != 0x41) return Dt1Fault::OtherMaker;
    if (m[3] != 0x00 || m[4] != 0x10) return Dt1Fault::OtherModel;
    if (deviceId && m[2] != *deviceId) return Dt1Fault::OtherDevice;
    if (m[5] != CmdDT1) return Dt1Fault::NotDataSet;
    // The loop skips F0 at the start and F7 at the end, which are above 7F by design.
    for (std::size_t i = 1; i + 1 < m.size(); ++i)
        if (m[i] > 0x7F) return Dt1Fault::HighByte;
    // subspan(6, size - 8) leaves out the 6 header bytes, the checksum and F7.
    if (Checksum(m.subspan(6, m.size() - 8)) != m[m.size() - 2]) return Dt1Fault::BadChecksum;
    return Dt1Fault::None;
}

const char* Dt1FaultText(Dt1Fault fault) {
    switch (fault) {
        case Dt1Fault::None: return "";
        case Dt1Fault::Framing: return "too short for a data set";
        case Dt1Fault::OtherMaker: return "from another maker";
        case Dt1Fault::OtherModel: return "for another model";
        case Dt1Fault::OtherDevice: return "for another device ID";
        case Dt1Fault::NotDataSet: return "not a data set (DT1)";
        case Dt1Fault::HighByte: return "data byte above 7F";
        case Dt1Fault::BadChecksum: return "bad checksum";
    }
    return "";
}

// Masked to 7 bits, e.g. 0x90 becomes 0x10.
void SysexLink::setDeviceId(std::uint8_t id) { deviceId_ = id & 0x7F; }

void SysexLink::send(Bytes message, bool showOnLine) {
    // The history is updated before sending, so messages still appear in the log when no output is
    // set.
    lastSysex_ = message;
    history_.push_back(message);
    if (history_.size() > HistoryLimit) history_.pop_front();
    if (out_) out_->sendSysex(message);
    if (showOnLine) events_.messageLine(MessageLineText(message));
    if (onSent) onSent(message);
}

const Bytes& SysexLink::SendDT1(const Address& address, std::span<const std::uint8_t> data) {
    send(BuildDT1(deviceId_, address, data), true);
    return lastSysex_;
}

void SysexLink::SendRQ1(const Address& address, const Address& size) {
    send(BuildRQ1(deviceId_, address, size), false);
}

void SysexLink::RequestBlock(int a1, int a2, int a3, int a4, int s1, int s2, int s3, int s4) {
    // Each value is masked to 7 bits, e.g. 0x80 becomes 0.
    auto b = [](int v) { return static_cast<std::uint8_t>(v & 0x7F); };
    SendRQ1({b(a1), b(a2), b(a3), b(a4)}, {b(s1), b(s2), b(s3), b(s4)});
}

void SysexLink::SendIdentityRequest() {
    // Marks the link off-line until DeviceInq handles a reply.
    events_.statusField(1, "OFF-LINE");
    events_.setupTitle("Midi Setup");
    lastSysex_ = IdentityRequest;
    // This goes straight to the output, bypassing send, so it is not added to the history, not
    // shown on the message line and not passed to onSent.
    if (out_) out_->sendSysex(IdentityRequest);
}

std::string SysexLink::DeviceInq(std::span<const std::uint8_t> r) {
    // Byte numbers below count from 1 at F0.
    auto at = [&](std::size_t n) -> int { return n >= 1 && n <= r.size() ? r[n - 1] : -1; };
    std::string title = "MIDI OK - ";
    if (at(6) != 0x41) {
        events_.setupTitle(title);
        return title;
    }
    if (at(7) != 0x10) {
        title += "Roland ";
        events_.setupTitle(title);
        return title;
    }
    setDeviceId(static_cast<std::uint8_t>(at(3)));
    // Missing bytes count as 0. Each byte is written in decimal, so revision bytes 0 1 0 0 give
    // "01.00". Device ID 0x10 is shown as 17.
    auto num = [&](std::size_t n) { return std::to_string(std::max(at(n), 0)); };
    const std::string text = "Roland XV-5080, Soft Ver." + num(11) + num(12) + "." + num(13) + num(14) +
                             " *** Dev. ID: " + std::to_string(deviceId_ + 1);
    if (onSequenceIdle) onSequenceIdle();
    // Asks for 0x1E (30) bytes from address 00 00 00 00, between two calls that set the
    // bulk-request state to idle.
    RequestBlock(0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1E);
    title += text;
    events_.setupTitle(title);
    if (onSequenceIdle) onSequenceIdle();
    return title;
}

}  // namespace melkora
