// A model of the instrument on the MIDI wire. It keeps the instrument's whole
// address space in its own memory images, answers the identity request,
// answers every data request (RQ1) with one data set (DT1) of the requested
// size at the requested address, stores every DT1 it receives and ignores
// what the instrument ignores (bad checksum, unknown address, another model
// or device ID, broken framing). Its panel can send single-parameter edits,
// and it remembers the notes and controllers it was played.
//
// Answers never leave inside the sender's send call: they go out through the
// UI-thread post hook, or through the scheduler when the wire is modelled
// (31,250 baud, 320 microseconds a byte, plus an answer latency), in
// microseconds.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device_link/midi_port.h"
#include "ground/address_map.h"
#include "ground/edit_context.h"
#include "ground/images.h"

namespace melkora {

class Scheduler;

// A short message the instrument received.
struct PlayedMessage {
    std::uint8_t status = 0, data1 = 0, data2 = 0;
    bool operator==(const PlayedMessage&) const = default;
};

class VirtualInstrument {
public:
    static constexpr const char* PortName = "Melkora Virtual XV";
    static constexpr int MicrosPerByte = 320;
    // Largest answer the instrument gives to one request.
    static constexpr int MaxAnswerSize = 0x8000;
    static constexpr std::size_t PlayedLimit = 4096;

    VirtualInstrument();
    VirtualInstrument(const VirtualInstrument&) = delete;
    VirtualInstrument& operator=(const VirtualInstrument&) = delete;
    ~VirtualInstrument();

    // The instrument's memory, laid out as the editor's images.
    MemoryImages memory;
    std::uint8_t deviceId = 0x10;
    std::array<std::uint8_t, 4> softwareRevision{0x00, 0x01, 0x00, 0x00};

    // The wire model: off unless enabled. An answer leaves when the request
    // has crossed the wire, the instrument has taken `latencyMicros` to
    // answer and the answer has crossed the wire back.
    // The default latency is a modest guess at the instrument's turnaround.
    static constexpr int DefaultLatencyMicros = 2000;
    struct Wire {
        bool enabled = false;
        int latencyMicros = DefaultLatencyMicros;
    } wire;
    // Faults a test or a user asks for, to see how the editor copes with a
    // failing instrument or interface. None by default (every number 0).
    // An answer is any message sent in reply to a request (the identity
    // reply, the data set that answers a data request); answers are counted
    // from 1, the dropped ones included.
    struct Faults {
        bool protect = false;    // memory protect: data sets to user memory are ignored
        int dropNth = 0;         // the N-th answer is not sent
        int dropEvery = 0;       // every N-th answer is not sent
        int badChecksumNth = 0;  // the N-th answer carries a wrong checksum (an identity reply has none)
        int cutNth = 0;          // the N-th answer loses its second half, the end mark with it
        int stallAfter = 0;      // no answer after the N-th
        // Added to the time the instrument takes for every answer. It needs a
        // scheduler to wait on; without one answers leave as without it.
        int latencyMicros = 0;
        // With the wire model: the instrument takes its input at wire speed
        // (320 us a byte) from a buffer of this many bytes. A message that
        // arrives when it no longer fits is lost (a cut message is of no use
        // to the instrument), as on hardware flooded faster than it reads.
        int inputBufferBytes = 0;
        bool operator==(const Faults&) const = default;
    } faults;
    // Modelled time of one exchange: both messages' bytes and the latency.
    long ExchangeMicros(std::size_t requestLength, std::size_t answerLength) const {
        return static_cast<long>(requestLength + answerLength) * MicrosPerByte + wire.latencyMicros;
    }
    // The modelled time of every exchange that went over the wire so far:
    // the pure wire time of a transfer.
    long wireMicros() const { return wireMicros_; }

    void setPost(UiPost post) { post_ = std::move(post); }
    void setScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

    // The instrument's MIDI in: one complete message.
    void receive(std::span<const std::uint8_t> message);

    // A knob turned on the panel: stores the bytes and sends their DT1.
    bool PanelEdit(const Address& address, std::span<const std::uint8_t> data);

    // Reads `size` bytes from `address` on, following the 7-bit address
    // carries; nullopt when the first address names no byte.
    std::optional<Bytes> read(const Address& address, int size) const;
    // Stores bytes from `address` on; bytes at unknown addresses are dropped.
    // Returns false when the first address names no byte.
    bool write(const Address& address, std::span<const std::uint8_t> data);

    // Fills the memory with the start content: preset-like names, valid patch
    // structures, performance parts that select patches and rhythm sets.
    void LoadFactoryContent();
    // Stores a data file into the memory, recognised by its length (a single
    // patch or rhythm set goes to the slot the context names). False when the
    // length is not a data file's.
    bool LoadDataFile(std::span<const std::uint8_t> bytes, const EditContext& ctx = {});

    // Notes, controllers and other channel messages received, oldest first.
    const std::deque<PlayedMessage>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    // Messages dropped as invalid or not meant for this instrument.
    int ignoredCount() const { return ignored_; }
    // Messages lost because the input buffer was full.
    int lostCount() const { return lost_; }
    // Messages sent by the instrument and not yet delivered.
    std::size_t answersWaiting() const { return waiting_; }
    // Without a post hook or a modelled wire, answers wait here until delivered.
    void deliverHeld();

    // The instrument's MIDI out: receivers of everything it sends.
    int addListener(std::function<void(const Bytes&)> listener);
    void removeListener(int id);

    // The instrument as one input and one output port.
    MidiBackend& backend();

private:
    class Backend;

    // A message arriving; `paced` when it comes from a sender that keeps to
    // the wire's speed (the instrument's own output port).
    void take(std::span<const std::uint8_t> message, bool paced);
    void handle(std::span<const std::uint8_t> message);
    void answer(Bytes message, std::size_t requestLength);
    void transmit(Bytes message, std::size_t requestLength, long extraMicros = 0);
    void startInputTimer();
    void followSelection(const Address& address, std::size_t size);
    void deliverToListeners(const Bytes& message);
    void startWireTimer();
    void ignore() { ++ignored_; }

    UiPost post_;
    Scheduler* scheduler_ = nullptr;
    std::map<int, std::function<void(const Bytes&)>> listeners_;
    int nextListener_ = 0;
    std::deque<PlayedMessage> played_;
    int ignored_ = 0;
    int lost_ = 0;
    int answers_ = 0;  // answers the instrument has given or would have given
    std::size_t waiting_ = 0;
    long wireMicros_ = 0;
    struct Timed {
        long delayMicros;
        Bytes message;
    };
    std::deque<Timed> wireQueue_;
    std::deque<Bytes> held_;       // answers with no way to defer them
    std::deque<Bytes> input_;      // what waits in the input buffer, with the wire model
    std::size_t inputBytes_ = 0;
    bool atWireSpeed_ = false;  // set while a message read from the input buffer is handled
    std::shared_ptr<VirtualInstrument*> alive_;
    std::unique_ptr<Backend> backend_;
};

// The faults of a command line: FAULT[,FAULT...] with FAULT one of drop:N,
// drop-every:N, bad-checksum:N, cut:N, stall-after:N, latency-us:N, protect
// and input-buffer:BYTES. Nothing, with the bad piece named in `error`, for
// anything else.
std::optional<VirtualInstrument::Faults> ParseFaults(std::string_view text, std::string* error);

}  // namespace melkora
