#include "device_link/virtual_instrument.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "device_link/sysex.h"
#include "memory/data_files.h"
#include "ground/scheduler.h"

namespace melkora {

namespace {

#include "device_link/factory_names.inc"

constexpr const char* WireTimer = "VirtualInstrumentWire";
constexpr const char* InputTimer = "VirtualInstrumentInput";

long Linear(const Address& a) { return (long{a[0]} << 21) | (long{a[1]} << 14) | (long{a[2]} << 7) | a[3]; }

constexpr long AddressEnd = 1L << 28;

// The address at a linear position below AddressEnd: the same 7-bit split as a request size.
Address FromLinear(long v) { return SizeBytes(static_cast<int>(v)); }

Bytes NameBytes(const std::string& name) {
    Bytes b(12, ' ');
    for (std::size_t i = 0; i < name.size() && i < 12; ++i) b[i] = static_cast<std::uint8_t>(name[i] & 0x7F);
    return b;
}

// The rhythm tone of key k (note n = k + 21) of every rhythm set: named
// after a drum of the note's place in the octave followed by the note name
// ("Tom Hi A5" for key 60), tuned to its note, centred, at full level, with
// wave 1 on and playing internal wave 715 + k on both sides (the internal
// list's drum waves start at 715, "Side Stick").
Bytes RhythmTone(int key) {
    static const char* const Drums[12] = {"Kick", "Rim",   "Snare",  "Clap",   "Snare 2", "Tom Lo",
                                          "ClHat", "Tom Mid", "PdHat", "Tom Hi", "OpHat",  "Cymbal"};
    constexpr int FirstDrumWave = 715, Wave1 = 33;
    const int note = key + 21;
    const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    Bytes tone = NameBytes(std::string(Drums[note % 12]) + " " + names[note % 12] + std::to_string(note / 12 - 1));
    tone.resize(193, 0);
    for (int offset : {16, 18, 20, 149, 150, 151, 152, 157, 158, 159, 160, 161, 165, 168, 170, 171, 172, 184, 185})
        tone[offset] = 64;  // the centred values at their centre
    tone[14] = tone[22] = tone[163] = tone[183] = tone[190] = tone[191] = tone[192] = 127;
    tone[15] = static_cast<std::uint8_t>(note);
    auto quad = [&](int at, int v) {
        for (int i = 0; i < 4; ++i) tone[at + i] = static_cast<std::uint8_t>((v >> (12 - 4 * i)) & 0x0F);
    };
    for (int w = 0; w < 4; ++w) {
        const int slot = Wave1 + 29 * w;
        tone[slot + 19] = tone[slot + 20] = tone[slot + 21] = 64;
        tone[slot + 24] = 127;  // level
        tone[slot + 25] = 1;    // velocity range lower
        tone[slot + 26] = 127;  // velocity range upper
    }
    tone[Wave1] = 1;      // wave 1 on, group type 0 (internal)
    quad(Wave1 + 2, 1);   // group ID
    quad(Wave1 + 6, FirstDrumWave + key);
    quad(Wave1 + 10, FirstDrumWave + key);
    return tone;
}

}  // namespace

// The instrument seen as one MIDI input port (what it sends) and one MIDI
// output port (what it is sent).
class VirtualInstrument::Backend : public MidiBackend {
public:
    explicit Backend(VirtualInstrument& xv) : xv_(xv) {}

    std::vector<std::string> inputNames() override { return {PortName}; }
    std::vector<std::string> outputNames() override { return {PortName}; }

    std::unique_ptr<MidiInConnection> openInput(int index, Receive receive, ErrorFn, std::string& error) override {
        if (index != 0) {
            error = "no such port";
            return nullptr;
        }
        return std::make_unique<In>(xv_, xv_.addListener([receive](const Bytes& m) { receive(m); }));
    }
    std::unique_ptr<MidiOutConnection> openOutput(int index, ErrorFn, std::string& error) override {
        if (index != 0) {
            error = "no such port";
            return nullptr;
        }
        return std::make_unique<Out>(xv_);
    }

private:
    class In : public MidiInConnection {
    public:
        In(VirtualInstrument& xv, int id) : xv_(xv), id_(id) {}
        ~In() override { xv_.removeListener(id_); }

    private:
        VirtualInstrument& xv_;
        int id_;
    };
    class Out : public MidiOutConnection {
    public:
        explicit Out(VirtualInstrument& xv) : xv_(xv) {}
        // The cable from the editor: with the wire model it carries no more
        // than 31,250 baud, as a hardware port's paced sender does.
        bool send(std::span<const std::uint8_t> bytes) override {
            xv_.take(bytes, true);
            return true;
        }

    private:
        VirtualInstrument& xv_;
    };

    VirtualInstrument& xv_;
};

VirtualInstrument::VirtualInstrument()
    : alive_(std::make_shared<VirtualInstrument*>(this)), backend_(std::make_unique<Backend>(*this)) {
    LoadFactoryContent();
}

// Timers and posted work still pending find the instrument gone.
VirtualInstrument::~VirtualInstrument() { alive_.reset(); }

MidiBackend& VirtualInstrument::backend() { return *backend_; }

int VirtualInstrument::addListener(std::function<void(const Bytes&)> listener) {
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void VirtualInstrument::removeListener(int id) { listeners_.erase(id); }

std::optional<Bytes> VirtualInstrument::read(const Address& address, int size) const {
    if (size < 0 || !DecodeAddress(address)) return std::nullopt;
    Bytes out;
    out.reserve(static_cast<std::size_t>(size));
    long at = Linear(address);
    while (static_cast<int>(out.size()) < size) {
        const auto loc = at < AddressEnd ? DecodeAddress(FromLinear(at)) : std::nullopt;
        if (!loc) {  // a gap between blocks reads as 0
            out.push_back(0);
            ++at;
            continue;
        }
        const int run = std::min(size - static_cast<int>(out.size()), loc->size - loc->offset);
        const Bytes part =
            memory.FetchBlock(loc->ref.area, loc->ref.selector, loc->ref.block, loc->ref.index, loc->offset, run);
        out.insert(out.end(), part.begin(), part.end());
        out.resize(out.size() + static_cast<std::size_t>(run) - part.size(), 0);
        at += run;
    }
    return out;
}

bool VirtualInstrument::write(const Address& address, std::span<const std::uint8_t> data) {
    if (!DecodeAddress(address)) return false;
    long at = Linear(address);
    std::size_t done = 0;
    while (done < data.size() && at < AddressEnd) {
        const auto loc = DecodeAddress(FromLinear(at));
        if (!loc) {
            ++done;
            ++at;
            continue;
        }
        const std::size_t run = std::min(data.size() - done, static_cast<std::size_t>(loc->size - loc->offset));
        memory.StoreBlock(loc->ref.area, loc->ref.selector, loc->ref.block, loc->ref.index, loc->offset,
                          data.subspan(done, run));
        done += run;
        at += static_cast<long>(run);
    }
    return true;
}

void VirtualInstrument::receive(std::span<const std::uint8_t> m) { take(m, false); }

void VirtualInstrument::take(std::span<const std::uint8_t> m, bool paced) {
    if (m.empty()) return;
    const bool inputModelled = wire.enabled && scheduler_ && (paced || faults.inputBufferBytes > 0);
    if (!inputModelled) return handle(m);
    // A message into an empty buffer comes no faster than the instrument
    // reads it; what a paced sender sends never overflows the buffer.
    if (!paced && inputBytes_ > 0 && inputBytes_ + m.size() > static_cast<std::size_t>(faults.inputBufferBytes)) {
        ++lost_;
        return;
    }
    input_.emplace_back(m.begin(), m.end());
    inputBytes_ += m.size();
    if (input_.size() == 1) startInputTimer();
}

void VirtualInstrument::startInputTimer() {
    if (input_.empty() || !scheduler_) return;
    std::weak_ptr<VirtualInstrument*> weak = alive_;
    scheduler_->startMicros(InputTimer, static_cast<long>(input_.front().size()) * MicrosPerByte, [weak] {
        auto self = weak.lock();
        if (!self) return;
        VirtualInstrument& xv = **self;
        if (xv.input_.empty()) return;
        const Bytes m = std::move(xv.input_.front());
        xv.input_.pop_front();
        xv.inputBytes_ -= m.size();
        xv.startInputTimer();
        xv.atWireSpeed_ = true;
        xv.handle(m);
        xv.atWireSpeed_ = false;
    });
}

void VirtualInstrument::handle(std::span<const std::uint8_t> m) {
    const std::uint8_t status = m[0];
    if (status >= 0x80 && status < 0xF0) {  // channel message: played
        played_.push_back({status, m.size() > 1 ? m[1] : std::uint8_t{0}, m.size() > 2 ? m[2] : std::uint8_t{0}});
        if (played_.size() > PlayedLimit) played_.pop_front();
        return;
    }
    if (status != 0xF0) return;  // realtime and system common messages: nothing to do
    if (m.size() < 6 || m.back() != 0xF7) return ignore();
    for (std::size_t i = 1; i + 1 < m.size(); ++i)
        if (m[i] > 0x7F) return ignore();

    if (m[1] == 0x7E) {  // universal non-realtime: the identity request
        if (m.size() == 6 && (m[2] == 0x7F || m[2] == deviceId) && m[3] == 0x06 && m[4] == 0x01) {
            Bytes reply{0xF0, 0x7E, deviceId, 0x06, 0x02, 0x41, 0x10, 0x01, 0x00, 0x00};
            reply.insert(reply.end(), softwareRevision.begin(), softwareRevision.end());
            reply.push_back(0xF7);
            answer(std::move(reply), m.size());
            return;
        }
        return ignore();
    }
    // Roland: F0 41 dd 00 10 cmd a1 a2 a3 a4 payload... sum F7
    if (m.size() < 13 || m[1] != 0x41 || m[2] != deviceId || m[3] != 0x00 || m[4] != 0x10) return ignore();
    const std::span<const std::uint8_t> body = m.subspan(6, m.size() - 8);  // address and payload
    if (Checksum(body) != m[m.size() - 2]) return ignore();
    const Address address{body[0], body[1], body[2], body[3]};
    const std::span<const std::uint8_t> payload = body.subspan(4);
    if (m[5] == CmdDT1) {
        if (faults.protect) {
            const auto loc = DecodeAddress(address);
            if (loc && IsUserArea(loc->ref.area)) return;  // stored nowhere, as with memory protect on
        }
        if (!write(address, payload)) return ignore();
        followSelection(address, payload.size());
        return;
    }
    if (m[5] == CmdRQ1 && payload.size() == 4) {
        const long size = Linear({payload[0], payload[1], payload[2], payload[3]});
        if (size < 1 || size > MaxAnswerSize) return ignore();
        const auto data = read(address, static_cast<int>(size));
        if (!data) return ignore();
        answer(BuildDT1(deviceId, address, *data), m.size());
        return;
    }
    ignore();
}

// The bank select and program bytes of the system block: a user entry
// selected there becomes the temporary one, as on the instrument.
void VirtualInstrument::followSelection(const Address& address, std::size_t size) {
    constexpr int PerformanceSelect = 14, PatchSelect = 18;  // MSB, LSB, program
    constexpr int UserPerformanceMsb = 85, UserRhythmMsb = 86, UserPatchMsb = 87;
    const auto loc = DecodeAddress(address);
    if (!loc || loc->ref.area != Area::System || loc->ref.block != block::Common) return;
    auto touched = [&](int first) { return loc->offset <= first + 2 && loc->offset + static_cast<long>(size) > first; };
    // The program of a user select (LSB 0), or -1.
    auto userProgram = [&](int first, int msb, int entries) {
        const Bytes s = memory.FetchBlock(Area::System, 0, block::Common, 0, first, 3);
        return s.size() == 3 && s[0] == msb && s[1] == 0 && s[2] < entries ? int{s[2]} : -1;
    };
    if (touched(PerformanceSelect)) {
        if (const int n = userProgram(PerformanceSelect, UserPerformanceMsb, UserPerformances); n >= 0) {
            memory.StoreRecord(Area::TempPerformance, 0, memory.FetchRecord(Area::UserPerformance, n));
            memory.StoreRecord(Area::KeyboardSet, TempKeyboardSet, memory.FetchRecord(Area::KeyboardSet, n));
        }
    }
    if (touched(PatchSelect)) {
        if (const int n = userProgram(PatchSelect, UserPatchMsb, UserPatches); n >= 0)
            memory.StoreRecord(Area::PatchSlot, ModeSlot, memory.FetchRecord(Area::UserPatch, n));
        if (const int n = userProgram(PatchSelect, UserRhythmMsb, UserRhythmSets); n >= 0)
            memory.StoreRecord(Area::RhythmSlot, ModeSlot, memory.FetchRecord(Area::UserRhythm, n));
    }
}

bool VirtualInstrument::PanelEdit(const Address& address, std::span<const std::uint8_t> data) {
    if (data.empty() || !write(address, data)) return false;
    transmit(BuildDT1(deviceId, address, data), 0);
    return true;
}

void VirtualInstrument::answer(Bytes message, std::size_t requestLength) {
    const int n = ++answers_;
    const Faults& f = faults;
    if (n == f.dropNth || (f.dropEvery > 0 && n % f.dropEvery == 0) || (f.stallAfter > 0 && n > f.stallAfter)) return;
    const bool roland = message.size() > 2 && message[1] == 0x41;
    if (n == f.badChecksumNth && roland) message[message.size() - 2] ^= 0x01;
    if (n == f.cutNth) message.resize(message.size() / 2);
    transmit(std::move(message), requestLength, f.latencyMicros);
}

void VirtualInstrument::transmit(Bytes message, std::size_t requestLength, long extraMicros) {
    ++waiting_;
    if (scheduler_ && (wire.enabled || extraMicros > 0)) {
        long micros = extraMicros;
        if (wire.enabled) {
            const long exchange = ExchangeMicros(requestLength, message.size());
            wireMicros_ += exchange;
            micros += exchange;
            // The request's bytes were taken at wire speed already.
            if (atWireSpeed_) micros -= static_cast<long>(requestLength) * MicrosPerByte;
        }
        wireQueue_.push_back({micros, std::move(message)});
        if (!scheduler_->pending(WireTimer)) startWireTimer();
        return;
    }
    if (post_) {
        std::weak_ptr<VirtualInstrument*> weak = alive_;
        post_([weak, m = std::move(message)] {
            if (auto self = weak.lock()) (*self)->deliverToListeners(m);
        });
        return;
    }
    // No way to defer: hold the answer until it is delivered.
    held_.push_back(std::move(message));
}

void VirtualInstrument::deliverHeld() {
    while (!held_.empty()) {
        const Bytes m = std::move(held_.front());
        held_.pop_front();
        deliverToListeners(m);
    }
}

void VirtualInstrument::startWireTimer() {
    if (wireQueue_.empty() || !scheduler_) return;
    std::weak_ptr<VirtualInstrument*> weak = alive_;
    scheduler_->startMicros(WireTimer, wireQueue_.front().delayMicros, [weak] {
        auto self = weak.lock();
        if (!self) return;
        VirtualInstrument& xv = **self;
        if (xv.wireQueue_.empty()) return;
        Bytes m = std::move(xv.wireQueue_.front().message);
        xv.wireQueue_.pop_front();
        xv.startWireTimer();
        xv.deliverToListeners(m);
    });
}

void VirtualInstrument::deliverToListeners(const Bytes& message) {
    if (waiting_ > 0) --waiting_;
    const auto copy = listeners_;  // a listener may close its port
    for (const auto& [id, listener] : copy) listener(message);
}

bool VirtualInstrument::LoadDataFile(std::span<const std::uint8_t> bytes, const EditContext& ctx) {
    return StoreDataFile(memory, ctx, bytes);
}

void VirtualInstrument::LoadFactoryContent() {
    memory.Reset();
    auto storeName = [&](Area area, int selector, const std::string& name) {
        memory.StoreBlock(area, selector, block::Common, 0, 0, NameBytes(name));
    };
    // System: tuned to 440 Hz, no key shift, full level, effects on, tempo
    // 120, PR-A 001 selected, program changes and bank selects received.
    const Bytes system{0,  0, 4, 0, 0,  64, 127, 0, 0, 0, 1, 1, 1, 15, 85, 64, 0,
                       15, 87, 64, 0, 0, 7, 8, 16, 17, 18, 80, 1, 1};
    memory.StoreBlock(Area::System, 0, block::Common, 0, 0, system);
    // Every part's scale tune at its centre.
    for (int part = 0; part < 32; ++part)
        memory.StoreBlock(Area::System, 0, block::ScaleTune, part, 0, Bytes(12, 64));

    // Rhythm sets: full level, the set's own clock at tempo 120, and the keys of RhythmTone.
    auto fillRhythmSet = [&](Area area, int selector, const std::string& name) {
        storeName(area, selector, name);
        memory.StoreBlock(area, selector, block::Common, 0, 12, Bytes{127, 0, 7, 8});
        for (int k = 0; k < 88; ++k) memory.StoreBlock(area, selector, block::Key, k, 0, RhythmTone(k));
    };
    auto fillPatch = [&](Area area, int selector, const std::string& name, bool multiPartial) {
        storeName(area, selector, name);
        const Bytes common{0, static_cast<std::uint8_t>(multiPartial ? 1 : 0), 127, 64};  // category, type, level, pan
        memory.StoreBlock(area, selector, block::Common, 0, 12, common);
    };
    auto fillPerformance = [&](Area area, int selector, const std::string& name) {
        storeName(area, selector, name);
        for (int p = 0; p < 32; ++p) {
            // Part 10 plays a rhythm set (bank select MSB 86), the others patches (87) of PR-A.
            const Bytes select = p == 9 ? Bytes{86, 64, 0} : Bytes{87, 64, static_cast<std::uint8_t>(p)};
            memory.StoreBlock(area, selector, block::Part, p, 4, select);
        }
    };

    fillPerformance(Area::TempPerformance, 0, FactoryPerformanceNames[0]);
    for (int n = 0; n < UserPerformances; ++n) fillPerformance(Area::UserPerformance, n, FactoryPerformanceNames[n]);
    // The temporary performance's parts play PR-A 1..32, so the part patches carry those names.
    for (int s = 0; s < PatchSlots; ++s) {
        fillPatch(Area::PatchSlot, s, FactoryPatchNames[s % 128], false);
        fillRhythmSet(Area::RhythmSlot, s, "Rhythm Set " + std::to_string(s % 4 + 1));
    }
    for (int n = 0; n < UserPatches; ++n) fillPatch(Area::UserPatch, n, FactoryPatchNames[128 + n], n % 16 == 15);
    for (int n = 0; n < UserRhythmSets; ++n) fillRhythmSet(Area::UserRhythm, n, "User Kit " + std::to_string(n + 1));
}

std::optional<VirtualInstrument::Faults> ParseFaults(std::string_view text, std::string* error) {
    using Faults = VirtualInstrument::Faults;
    // The faults that take a number, the least each takes, and where it goes.
    static constexpr struct {
        std::string_view name;
        int least;
        int Faults::*field;
    } Counted[] = {
        {"drop", 1, &Faults::dropNth},         {"drop-every", 1, &Faults::dropEvery},
        {"bad-checksum", 1, &Faults::badChecksumNth}, {"cut", 1, &Faults::cutNth},
        {"stall-after", 1, &Faults::stallAfter}, {"latency-us", 0, &Faults::latencyMicros},
        {"input-buffer", 1, &Faults::inputBufferBytes},
    };
    const auto fail = [&](std::string why) -> std::optional<Faults> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    Faults faults;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const std::size_t colon = piece.find(':');
        const std::string_view name = piece.substr(0, colon);
        if (piece == "protect") {
            faults.protect = true;
        } else if (const auto it = std::find_if(std::begin(Counted), std::end(Counted),
                                                [&](const auto& c) { return c.name == name; });
                   it != std::end(Counted) && colon != std::string_view::npos) {
            const std::string_view digits = piece.substr(colon + 1);
            int value = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < it->least)
                return fail("fault '" + std::string(piece) + "': " + std::string(name) + " takes a whole number from " +
                            std::to_string(it->least) + " on");
            faults.*(it->field) = value;
        } else {
            return fail("unknown fault '" + std::string(piece) +
                        "' (drop:N, drop-every:N, bad-checksum:N, cut:N, stall-after:N, latency-us:N, protect, "
                        "input-buffer:BYTES)");
        }
        if (comma == std::string_view::npos) return faults;
        start = comma + 1;
    }
}

}  // namespace melkora
