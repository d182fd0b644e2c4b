#pragma once
// Little-endian packing of the fixed binary forms the boxes' files use. The reader never
// reads past its span: a short source yields zeros and clears ok(), so a damaged file can
// be refused without any read outside the buffer.

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace zt {

class ByteWriter {
  public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}

    void Bytes(const void* data, qsizetype n) { out_.append(static_cast<const char*>(data), n); }
    void Zeros(qsizetype n) { out_.append(n, '\0'); }
    void U8(uint8_t v) { out_.append(static_cast<char>(v)); }
    void I16(int16_t v) { Le(static_cast<uint16_t>(v)); }
    void U32(uint32_t v) { Le(v); }
    void I32(int32_t v) { Le(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        Le(u);
    }
    void F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        Le(u);
    }
    // A run of numbers in one append: a sample's readings are most of its bytes.
    void F32s(std::span<const float> values) {
        const qsizetype at = out_.size();
        out_.resize(at + static_cast<qsizetype>(4 * values.size()));
        char* bytes = out_.data() + at;
        for (const float v : values) {
            uint32_t u;
            std::memcpy(&u, &v, 4);
            for (size_t i = 0; i < 4; ++i)
                *bytes++ = static_cast<char>((u >> (8 * i)) & 0xFF);
        }
    }

  private:
    // One append per number: a record holds hundreds of them, and each append of its
    // own costs more than the packing.
    template <typename U>
    void Le(U v) {
        char bytes[sizeof(U)];
        for (size_t i = 0; i < sizeof(U); ++i)
            bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        out_.append(bytes, sizeof(U));
    }
    QByteArray& out_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> in) : in_(in) {}
    ByteReader(const char* data, qsizetype n)
        : in_(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(n)) {}
    explicit ByteReader(const QByteArray& in) : ByteReader(in.constData(), in.size()) {}

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] size_t pos() const { return pos_; }
    [[nodiscard]] size_t remaining() const { return in_.size() - pos_; }

    void Bytes(void* out, size_t n) {
        if (!Take(n)) {
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, in_.data() + pos_ - n, n);
    }
    void Skip(size_t n) { Take(n); }
    uint8_t U8() { return static_cast<uint8_t>(Le<1>()); }
    int16_t I16() { return static_cast<int16_t>(Le<2>()); }
    uint32_t U32() { return static_cast<uint32_t>(Le<4>()); }
    int32_t I32() { return static_cast<int32_t>(Le<4>()); }
    float F32() {
        const auto u = static_cast<uint32_t>(Le<4>());
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    double F64() {
        const uint64_t u = Le<8>();
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    // A run of numbers taken in one piece; zeros when the source is too short.
    void F32s(std::span<float> out) {
        const size_t n = 4 * out.size();
        if (!Take(n)) {
            std::fill(out.begin(), out.end(), 0.0F);
            return;
        }
        const uint8_t* b = in_.data() + pos_ - n;
        for (float& v : out) {
            const uint32_t u =
                b[0] | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
            std::memcpy(&v, &u, 4);
            b += 4;
        }
    }

  private:
    bool Take(size_t n) {
        if (!ok_ || n > remaining()) {
            ok_ = false;
            pos_ = in_.size();
            return false;
        }
        pos_ += n;
        return true;
    }
    template <size_t N>
    uint64_t Le() {
        if (!Take(N)) return 0;
        uint64_t v = 0;
        for (size_t i = 0; i < N; ++i)
            v |= uint64_t{in_[pos_ - N + i]} << (8 * i);
        return v;
    }
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace zt
