#include "box_params.h"

#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <type_traits>

#include "byte_io.h"

namespace zt {
namespace {

// A text field is its bytes, so an array of them is its file form on any host.
template <typename T>
constexpr bool kIsBareText = false;
template <size_t N>
constexpr bool kIsBareText<FixedText<N>> = sizeof(FixedText<N>) == N;

// One description of the field order serves every walk (the writer, the reader, the
// runs the record's bytes lie in), so that they cannot drift apart.
template <typename Io, typename Box>
void Fields(Io& io, Box& b) {
    io(b.BoxNo);
    io(b.Status);
    io(b.NeedBalance);
    io(b.FirstPoint);
    io(b.LastPoint);
    io(b.Unbalanced);
    io(b.BalanceValue);
    io(b.GaugeRes);
    io(b.LeadRes);
    io(b.GaugeFactor);
    io(b.BridgeMode);
    io(b.Modulus);
    io(b.Poisson);
    io(b.BoxScale);
    io(b.Correction);
    io(b.Unit);
    io(b.Descrip);
    io(b.Reserved1);
    io(b.RosetteType);
    io(b.RosettePoint1);
    io(b.RosettePoint2);
    io(b.RosettePoint3);
    io(b.RosettePoint4);
    io(b.Reserved2);
    io(b.AlarmMode);
    io(b.AlarmLimit);
    io(b.DisplaySwitch);
    io(b.Reserved3);
}

// Where a host's numbers are not their file form (a big-endian one), the record goes
// field by field, element by element, each number's bytes put in file order.
struct Writer {
    ByteWriter& w;
    void operator()(int16_t v) { w.I16(v); }
    void operator()(uint8_t v) { w.U8(v); }
    void operator()(float v) { w.F32(v); }
    void operator()(char v) { w.U8(static_cast<uint8_t>(v)); }
    template <size_t N>
    void operator()(const FixedText<N>& t) {
        w.Bytes(t.bytes.data(), N);
    }
    template <typename T, size_t N>
    void operator()(const std::array<T, N>& a) {
        for (const T& v : a)
            (*this)(v);
    }
};

struct Reader {
    ByteReader& r;
    void operator()(int16_t& v) { v = r.I16(); }
    void operator()(uint8_t& v) { v = r.U8(); }
    void operator()(float& v) { v = r.F32(); }
    void operator()(char& v) { v = static_cast<char>(r.U8()); }
    template <size_t N>
    void operator()(FixedText<N>& t) {
        r.Bytes(t.bytes.data(), N);
    }
    template <typename T, size_t N>
    void operator()(std::array<T, N>& a) {
        for (T& v : a)
            (*this)(v);
    }
};

// A field whose bytes are its file form wholly on a little-endian host, with no gap
// between its elements. Two of them have the same file form on any host exactly when
// their bytes are the same.
template <typename T>
constexpr bool kHasNoGaps = std::is_arithmetic_v<T> || kIsBareText<T>;
template <typename T, size_t N>
constexpr bool kHasNoGaps<std::array<T, N>> = kHasNoGaps<T> &&
                                              sizeof(std::array<T, N>) == N * sizeof(T);

// The fields lie in memory in file order, with a few gaps of alignment between them: a
// record is a handful of runs of fields side by side, each of which can be copied or
// compared in one piece (one call per field was most of a header's unpacking).
struct Run {
    size_t offset = 0;  // in the record in memory; in the file, the runs follow each other
    size_t size = 0;
};
using Runs = std::array<Run, 16>;

struct RunFinder {
    const char* base;
    Runs runs{};
    size_t count = 0;
    template <typename T>
    void operator()(const T& field) {
        static_assert(kHasNoGaps<T>);
        const auto offset = static_cast<size_t>(reinterpret_cast<const char*>(&field) - base);
        Run* last = count > 0 ? &runs[count - 1] : nullptr;
        if (last && last->offset + last->size == offset) {
            last->size += sizeof field;
        } else {
            runs.at(count++) = Run{offset, sizeof field};
        }
    }
};

// The runs of a record, found once from the field list itself.
std::span<const Run> RecordRuns() {
    static const RunFinder found = [] {
        static const BoxParams box;
        RunFinder finder{reinterpret_cast<const char*>(&box)};
        Fields(finder, box);
        return finder;
    }();
    return {found.runs.data(), found.count};
}

const char* BytesOf(const BoxParams& box) {
    return reinterpret_cast<const char*>(&box);
}

constexpr bool kRunsAreFileForm = std::endian::native == std::endian::little;

}  // namespace

void WriteBoxRecord(ByteWriter& out, const BoxParams& box) {
    if constexpr (kRunsAreFileForm) {
        for (const Run& run : RecordRuns())
            out.Bytes(BytesOf(box) + run.offset, static_cast<qsizetype>(run.size));
    } else {
        Writer w{out};
        Fields(w, box);
    }
}

QByteArray BoxRecordBytes(const BoxParams& box) {
    QByteArray bytes;
    bytes.reserve(kBoxRecordSize);
    ByteWriter w(bytes);
    WriteBoxRecord(w, box);
    return bytes;
}

bool SameFileForm(const BoxParams& a, const BoxParams& b) {
    for (const Run& run : RecordRuns()) {
        if (std::memcmp(BytesOf(a) + run.offset, BytesOf(b) + run.offset, run.size) != 0)
            return false;
    }
    return true;
}

bool ReadBoxRecord(ByteReader& in, BoxParams& box) {
    if (in.remaining() < kBoxRecordSize) {
        in.Skip(kBoxRecordSize);
        return false;
    }
    if constexpr (kRunsAreFileForm) {
        char* bytes = reinterpret_cast<char*>(&box);
        for (const Run& run : RecordRuns())
            in.Bytes(bytes + run.offset, run.size);
    } else {
        Reader r{in};
        Fields(r, box);
    }
    return in.ok();
}

}  // namespace zt
