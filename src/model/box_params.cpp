#include "box_params.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "byte_io.h"

namespace zt {
namespace {

// A text field is its bytes, so an array of them is its file form on any host.
template <typename T>
constexpr bool kIsBareText = false;
template <size_t N>
constexpr bool kIsBareText<FixedText<N>> = sizeof(FixedText<N>) == N;

// On a little-endian host an array of numbers is its own file form: it goes in one copy
// instead of one call per element (a record holds about a thousand elements).
template <typename T>
constexpr bool kBytesAreFileForm =
    (std::is_arithmetic_v<T> && std::endian::native == std::endian::little) || kIsBareText<T>;

// One description of the field order serves every walk (the writer, the reader, the
// comparison of two records), so that they cannot drift apart: io gets each field of
// every box given, side by side.
template <typename Io, typename... Box>
void Fields(Io& io, Box&... b) {
    io(b.BoxNo...);
    io(b.Status...);
    io(b.NeedBalance...);
    io(b.FirstPoint...);
    io(b.LastPoint...);
    io(b.Unbalanced...);
    io(b.BalanceValue...);
    io(b.GaugeRes...);
    io(b.LeadRes...);
    io(b.GaugeFactor...);
    io(b.BridgeMode...);
    io(b.Modulus...);
    io(b.Poisson...);
    io(b.BoxScale...);
    io(b.Correction...);
    io(b.Unit...);
    io(b.Descrip...);
    io(b.Reserved1...);
    io(b.RosetteType...);
    io(b.RosettePoint1...);
    io(b.RosettePoint2...);
    io(b.RosettePoint3...);
    io(b.RosettePoint4...);
    io(b.Reserved2...);
    io(b.AlarmMode...);
    io(b.AlarmLimit...);
    io(b.DisplaySwitch...);
    io(b.Reserved3...);
}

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
        if constexpr (kBytesAreFileForm<T>) {
            w.Bytes(a.data(), sizeof a);
        } else {
            for (const T& v : a)
                (*this)(v);
        }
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
        if constexpr (kBytesAreFileForm<T>) {
            r.Bytes(a.data(), sizeof a);
        } else {
            for (T& v : a)
                (*this)(v);
        }
    }
};

// A field whose bytes are its file form wholly, with no gap between its elements: two of
// them have the same file form exactly when their bytes are the same.
template <typename T>
constexpr bool kHasNoGaps = std::is_arithmetic_v<T> || kIsBareText<T>;
template <typename T, size_t N>
constexpr bool kHasNoGaps<std::array<T, N>> = kHasNoGaps<T> &&
                                              sizeof(std::array<T, N>) == N * sizeof(T);

struct Comparer {
    bool same = true;
    template <typename T>
    void operator()(const T& a, const T& b) {
        static_assert(kHasNoGaps<T>);
        same = same && std::memcmp(&a, &b, sizeof a) == 0;
    }
};

}  // namespace

void WriteBoxRecord(ByteWriter& out, const BoxParams& box) {
    Writer w{out};
    Fields(w, box);
}

QByteArray BoxRecordBytes(const BoxParams& box) {
    QByteArray bytes;
    bytes.reserve(kBoxRecordSize);
    ByteWriter w(bytes);
    WriteBoxRecord(w, box);
    return bytes;
}

bool SameFileForm(const BoxParams& a, const BoxParams& b) {
    Comparer compare;
    Fields(compare, a, b);
    return compare.same;
}

bool ReadBoxRecord(ByteReader& in, BoxParams& box) {
    if (in.remaining() < kBoxRecordSize) {
        in.Skip(kBoxRecordSize);
        return false;
    }
    Reader r{in};
    Fields(r, box);
    return in.ok();
}

}  // namespace zt
