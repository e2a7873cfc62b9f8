/*
 * Packs a recorded run into a small checksummed block of bytes, unpacks it, and finds poses
 * between its frames. EncodeGhost writes a header, then each frame as rounded channels, storing
 * only how far each one is from a prediction, and a checksum last. Decode reads the fields in the
 * same order and on failure returns nothing, with the reason in `why`. Both sides must predict
 * alike from the values before, so a frame can be read only after all earlier ones. GhostPoseAt
 * works on the unpacked frames alone.
 */
#include "game/ghosts/GhostFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {
namespace {

constexpr char kMagic[8] = {'H', 'T', 'G', 'H', 'O', 'S', 'T', '\0'};
// Position, quaternion (w first), then suspension, steer and spin for each wheel: 19 channels.
// kScale, Channels and FromChannels must agree on this order.
constexpr int kChannels = 3 + 4 + 4 * 3;
constexpr int kMaxSplits = 1000;
// Quantisation: millimetres, 1/32767 of a quaternion component, 0.1 mm of travel, 0.01 degree of steering,
// 0.01 rad/s of spin. Far finer than anything drawn.
constexpr double kScale[kChannels] = {1000, 1000, 1000, 32767, 32767, 32767, 32767, 1e4, 100, 100,
                                      1e4,  100,  100,  1e4,   100,   100,   1e4,   100, 100};
// Positions beyond a thousand kilometres are not a level.
constexpr double kMaxMagnitude = 1e6;

// The common reflected CRC-32, one byte at a time, with its table built on the first call. The
// polynomial, the start value and the final inversion are all part of the file format: change one
// and existing files fail their check.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
  public:
    std::vector<std::uint8_t> bytes;
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U32(std::uint32_t v) {
        // Lowest byte first on any machine: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Varint(std::int64_t v) {
        // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Without it a
        // small negative number would take ten bytes.
        auto z = (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
        // Seven bits a byte, lowest first, with the top bit meaning that more follow. 300 folds to
        // 600 and is written as D8 04; values from -64 to 63 take one byte.
        while (z >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(z | 0x80));
            z >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(z));
    }
};

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ok = true;
    std::size_t at = 0;
    std::uint8_t U8() {
        if (at + 1 > size_) return Fail();
        return data_[at++];
    }
    std::uint32_t U32() {
        if (at + 4 > size_) return Fail();
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(data_[at + static_cast<std::size_t>(i)]) << (8 * i);
        at += 4;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t Varint() {
        std::uint64_t z = 0;
        // At most ten bytes are read; a number that has not ended by then counts as damage.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= size_) return Fail();
            std::uint8_t b = data_[at++];
            z |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            // Unfolds the sign: z = 600 gives 300, and z = 1 gives 0 ^ -1 = -1.
            if (!(b & 0x80)) return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
        }
        return Fail();
    }
    bool done() const { return at == size_; }

  private:
    // Moves to the end as well as clearing `ok`, so later reads fail too and return 0. A caller
    // can therefore read several fields and test `ok` once.
    std::uint8_t Fail() {
        ok = false;
        at = size_;
        return 0;
    }
    const std::uint8_t* data_;
    std::size_t size_;
};

void Channels(const GhostFrame& f, double out[kChannels]) {
    out[0] = f.position.x;
    out[1] = f.position.y;
    out[2] = f.position.z;
    out[3] = f.rotation.w;
    out[4] = f.rotation.x;
    out[5] = f.rotation.y;
    out[6] = f.rotation.z;
    for (int w = 0; w < 4; ++w) {
        out[7 + 3 * w] = f.wheels[static_cast<std::size_t>(w)].suspension;
        out[8 + 3 * w] = f.wheels[static_cast<std::size_t>(w)].steer;
        out[9 + 3 * w] = f.wheels[static_cast<std::size_t>(w)].spinSpeed;
    }
}

GhostFrame FromChannels(const double in[kChannels]) {
    GhostFrame f;
    f.position = ht::Vec3(in[0], in[1], in[2]);
    ht::Quat q(static_cast<float>(in[3]), static_cast<float>(in[4]), static_cast<float>(in[5]),
               static_cast<float>(in[6]));
    // Rounding leaves the quaternion slightly off unit length, so it is normalised; one too short
    // to divide by becomes no rotation.
    float len = glm::length(q);
    f.rotation = len > 1e-6f ? q / len : ht::Quat(1, 0, 0, 0);
    for (int w = 0; w < 4; ++w) {
        auto& wheel = f.wheels[static_cast<std::size_t>(w)];
        wheel.suspension = static_cast<float>(in[7 + 3 * w]);
        wheel.steer = static_cast<float>(in[8 + 3 * w]);
        wheel.spinSpeed = static_cast<float>(in[9 + 3 * w]);
    }
    return f;
}

std::int64_t Quantise(double v, double scale) {
    // A NaN or infinity is stored as 0, since llround has no usable result for it. The clamp comes
    // before the scaling, so the product always fits: 1.2344 at scale 1000 becomes 1234.
    if (!std::isfinite(v)) v = 0;
    return std::llround(std::clamp(v, -kMaxMagnitude, kMaxMagnitude) * scale);
}

}  // namespace

std::optional<int> GhostRecord::SplitStep(int mark) const {
    // If a mark appears twice, the first entry counts.
    for (const auto& s : splits)
        if (s.mark == mark) return s.step;
    return std::nullopt;
}

std::vector<std::uint8_t> EncodeGhost(const GhostRecord& r) {
    Writer w;
    for (char c : kMagic)
        w.U8(static_cast<std::uint8_t>(c));
    // From here on the order and width of the fields are the format, and Decode must change along
    // with them.
    w.U32(GhostRecord::kVersion);
    w.U32(static_cast<std::uint32_t>(r.mode));
    w.I32(r.level);
    w.I32(r.car);
    w.U8(r.painted ? 1 : 0);
    // One byte a channel: 0.5 is stored as 128 and read back as about 0.502.
    for (float c : {r.paint.r, r.paint.g, r.paint.b})
        w.U8(static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255)));
    w.U32(static_cast<std::uint32_t>(r.finishStep));
    w.U32(static_cast<std::uint32_t>(r.splits.size()));
    for (const auto& s : r.splits) {
        w.I32(s.mark);
        w.U32(static_cast<std::uint32_t>(s.step));
    }
    w.U32(static_cast<std::uint32_t>(r.frames.size()));

    // Positions predict from the last two frames (a car keeps its speed from step to step), everything else
    // from the last frame; what is left is small and takes a byte or two.
    Writer payload;
    std::int64_t prev[kChannels] = {}, prev2[kChannels] = {};
    ht::Quat lastRot(1, 0, 0, 0);
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        GhostFrame f = r.frames[i];
        // q and -q are the same turn: keep the one nearest the last, so the deltas stay small.
        if (glm::dot(f.rotation, lastRot) < 0) f.rotation = -f.rotation;
        // The flipped value is kept, so the next frame is compared with what was really stored.
        lastRot = f.rotation;
        double ch[kChannels];
        Channels(f, ch);
        for (int c = 0; c < kChannels; ++c) {
            std::int64_t q = Quantise(ch[c], kScale[c]);
            // Positions of 1000, 1100 and 1205 mm store 1000, then 100, then 5, as the third is
            // predicted at 2 * 1100 - 1000 = 1200. The prediction uses rounded values, the same
            // ones the decoder has, so rounding errors do not build up over the run.
            std::int64_t predicted = i == 0 ? 0 : (c < 3 && i >= 2 ? 2 * prev[c] - prev2[c] : prev[c]);
            payload.Varint(q - predicted);
            prev2[c] = prev[c];
            prev[c] = q;
        }
    }
    w.U32(static_cast<std::uint32_t>(payload.bytes.size()));
    w.bytes.insert(w.bytes.end(), payload.bytes.begin(), payload.bytes.end());
    // Covers all the bytes before it, signature included, so it has to be written last.
    w.U32(Crc32(w.bytes.data(), w.bytes.size()));
    return w.bytes;
}

namespace {

// With `frames` false it stops after the header checks, but the checksum is still taken over the
// whole file.
std::optional<GhostRecord> Decode(const std::vector<std::uint8_t>& bytes, std::string& why, bool frames) {
    // The 8 extra bytes are the version and the checksum, so taking 4 off the size below cannot
    // wrap round.
    if (bytes.size() < sizeof(kMagic) + 8 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        why = "not a ghost file";
        return std::nullopt;
    }
    Reader head(bytes.data(), bytes.size());
    head.at = sizeof(kMagic);
    std::uint32_t version = head.U32();
    // Tested before the checksum, so a file in another format is reported as that and not as
    // damaged.
    if (version != GhostRecord::kVersion) {
        why = fmt::format("written by another version of the game (format {}, this game reads {})", version,
                          GhostRecord::kVersion);
        return std::nullopt;
    }
    Reader tail(bytes.data() + bytes.size() - 4, 4);
    if (tail.U32() != Crc32(bytes.data(), bytes.size() - 4)) {
        why = "damaged or cut short (its checksum does not match)";
        return std::nullopt;
    }
    // Ends before the checksum, so no field can be read out of it.
    Reader in(bytes.data(), bytes.size() - 4);
    in.at = head.at;
    GhostRecord r;
    r.mode = static_cast<int>(in.U32());
    r.level = in.I32();
    r.car = in.I32();
    r.painted = in.U8() != 0;
    r.paint.r = in.U8() / 255.f;
    r.paint.g = in.U8() / 255.f;
    r.paint.b = in.U8() / 255.f;
    r.finishStep = static_cast<int>(in.U32());
    std::uint32_t splitCount = in.U32();
    // The count is limited before the loop uses it. A split list that runs out of bytes yields
    // zeros and is caught by the `in.ok` test after it.
    if (!in.ok || splitCount > kMaxSplits) {
        why = "its header is damaged";
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < splitCount; ++i) {
        GhostSplit s;
        s.mark = in.I32();
        s.step = static_cast<int>(in.U32());
        r.splits.push_back(s);
    }
    std::uint32_t frameCount = in.U32();
    std::uint32_t payloadSize = in.U32();
    // Frame 0 is the start, so 501 frames must finish at step 500. At least two frames are
    // required, and the upper limit also bounds the memory reserved below. Unsigned fields too
    // large for an int turn negative in the cast and fail here.
    if (!in.ok || frameCount < 2 || frameCount > static_cast<std::uint32_t>(GhostRecord::kMaxFrames) ||
        r.finishStep != static_cast<int>(frameCount) - 1 || r.mode < 0 || r.mode > 4 || r.level < 0 ||
        r.level > 10000 || r.car < 0 || r.car > 1000) {
        why = "its header holds values no run can have";
        return std::nullopt;
    }
    for (const auto& s : r.splits)
        if (s.step < 0 || s.step > r.finishStep) {
            why = "a split lies outside the run";
            return std::nullopt;
        }
    // `in.at` is now at the first frame byte, and what is left before the checksum must match
    // exactly.
    if (payloadSize != bytes.size() - 4 - in.at) {
        why = "its frames are cut short";
        return std::nullopt;
    }
    // The record returned here has no frames, so it can fill a list but cannot be given to
    // GhostCar.
    if (!frames) return r;
    Reader payload(bytes.data() + in.at, payloadSize);
    r.frames.reserve(frameCount);
    std::int64_t prev[kChannels] = {}, prev2[kChannels] = {};
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        double ch[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            std::int64_t predicted = i == 0 ? 0 : (c < 3 && i >= 2 ? 2 * prev[c] - prev2[c] : prev[c]);
            std::int64_t residual = payload.Varint();
            std::int64_t q = predicted + residual;
            // The limit is the largest value Quantise can produce, 1e9 for a position. It also
            // keeps prev and prev2 small enough for the next prediction not to overflow.
            if (!payload.ok || std::abs(static_cast<double>(q)) > kMaxMagnitude * kScale[c]) {
                why = fmt::format("frame {} is damaged", i);
                return std::nullopt;
            }
            prev2[c] = prev[c];
            prev[c] = q;
            ch[c] = static_cast<double>(q) / kScale[c];
        }
        r.frames.push_back(FromChannels(ch));
    }
    // The numbers vary in length, so only reading them all shows whether bytes are left over.
    if (!payload.done()) {
        why = "it holds more than its frames";
        return std::nullopt;
    }
    return r;
}

}  // namespace

std::optional<GhostRecord> DecodeGhost(const std::vector<std::uint8_t>& bytes, std::string& why) {
    return Decode(bytes, why, true);
}

std::optional<GhostRecord> DecodeGhostHeader(const std::vector<std::uint8_t>& bytes, std::string& why) {
    return Decode(bytes, why, false);
}

GhostFrame GhostPoseAt(const GhostRecord& record, double steps) {
    if (record.frames.empty()) return {};
    const double last = static_cast<double>(record.frames.size() - 1);
    // Times before the start or after the end hold the first or last pose; a NaN or infinity
    // counts as 0.
    steps = std::clamp(std::isfinite(steps) ? steps : 0.0, 0.0, last);
    auto i = static_cast<std::size_t>(std::floor(steps));
    // The last frame has no successor to blend with.
    if (i >= record.frames.size() - 1) return record.frames.back();
    // Step 2.25 gives i = 2 and t = 0.25: a quarter of the way from frame 2 to frame 3.
    float t = static_cast<float>(steps - static_cast<double>(i));
    const GhostFrame& a = record.frames[i];
    const GhostFrame& b = record.frames[i + 1];
    GhostFrame out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::slerp(a.rotation, b.rotation, t);
    for (std::size_t w = 0; w < 4; ++w) {
        out.wheels[w].suspension = glm::mix(a.wheels[w].suspension, b.wheels[w].suspension, t);
        out.wheels[w].steer = glm::mix(a.wheels[w].steer, b.wheels[w].steer, t);
        out.wheels[w].spinSpeed = glm::mix(a.wheels[w].spinSpeed, b.wheels[w].spinSpeed, t);
    }
    return out;
}

}  // namespace game
