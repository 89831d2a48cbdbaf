// Roland System Exclusive framing: DT1 and RQ1 messages with the device's
// header and checksum, the history of sent messages and the identity inquiry.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ground/address_map.h"
#include "ground/edit_path.h"

namespace melkora {

class MidiOutput;
class ViewEvents;

constexpr std::uint8_t CmdDT1 = 0x12;
constexpr std::uint8_t CmdRQ1 = 0x11;
constexpr std::uint8_t DefaultDeviceId = 0x10;
constexpr std::size_t HistoryLimit = 250;

// Checksum over address and payload: 128 minus the sum mod 128, 0 for 0.
std::uint8_t Checksum(std::span<const std::uint8_t> bytes);

// Complete messages with the header F0 41 dd 00 10.
Bytes BuildDT1(std::uint8_t deviceId, const Address& address, std::span<const std::uint8_t> data);
Bytes BuildRQ1(std::uint8_t deviceId, const Address& address, const Address& size);

extern const Bytes IdentityRequest;  // F0 7E 7F 06 01 F7

// Why a complete System Exclusive message (F0 .. F7) is not a data set that
// may be stored: cut short, another maker than 41, another model than 00 10,
// another device ID, another command than DT1, a byte above 7F, a wrong
// checksum. None when it is one.
enum class Dt1Fault { None, Framing, OtherMaker, OtherModel, OtherDevice, NotDataSet, HighByte, BadChecksum };
// `deviceId` nullopt accepts any device ID (a file may come from any instrument).
Dt1Fault CheckDT1(std::span<const std::uint8_t> message, std::optional<std::uint8_t> deviceId);
// A short text for a fault: "bad checksum", "from another maker", ...
const char* Dt1FaultText(Dt1Fault fault);

// Byte text: uppercase hex without leading zeros, each byte followed by ",".
std::string ByteText(std::span<const std::uint8_t> message);
// The message line form: " Syx: " + byte text, or " Message: N Bytes" when long.
std::string MessageLineText(std::span<const std::uint8_t> message);

class SysexLink : public MessageSender {
public:
    SysexLink(const ViewEvents& events) : events_(events) {}

    void setOutput(MidiOutput* out) { out_ = out; }
    MidiOutput* output() const { return out_; }

    std::uint8_t deviceId() const { return deviceId_; }
    void setDeviceId(std::uint8_t id);

    // Returns the message as sent.
    const Bytes& SendDT1(const Address& address, std::span<const std::uint8_t> data) override;
    void SendRQ1(const Address& address, const Address& size);
    void RequestBlock(int a1, int a2, int a3, int a4, int s1, int s2, int s3, int s4);
    void SendIdentityRequest();
    // Handles an identity reply; returns the setup window's new title.
    std::string DeviceInq(std::span<const std::uint8_t> reply);

    // The output's current System Exclusive text: the last message put on it.
    const Bytes& lastSysex() const { return lastSysex_; }
    const std::deque<Bytes>& history() const { return history_; }

    // Called by DeviceInq where it sets the bulk-request state to idle.
    std::function<void()> onSequenceIdle;
    // Every DT1 / RQ1 sent, after it went out (loop-back, tests, logs).
    std::function<void(const Bytes&)> onSent;

private:
    void send(Bytes message, bool showOnLine);

    const ViewEvents& events_;
    MidiOutput* out_ = nullptr;
    std::uint8_t deviceId_ = DefaultDeviceId;
    Bytes lastSysex_;
    std::deque<Bytes> history_;
};

}  // namespace melkora
