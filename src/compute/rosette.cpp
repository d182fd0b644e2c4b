#include "rosette.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "point_values.h"

namespace zt {
namespace {

constexpr float kPi = 3.1415926f;  // the value the boxes' figures were made with
constexpr float kMinQ = 1e-8f;

struct Elements {
    std::array<float, 4> e{};  // whole strains of elements 1..4
    size_t point1 = 0;         // the point of element 1: its modulus and ratio serve all
    bool ok = false;
};

Elements ReadElements(const BoxParams& box, const SampleBlock& block, size_t k, int n) {
    Elements el;
    for (int i = 0; i < n; ++i) {
        // Stored 1-based; a 0 (or a value a damaged file brought in) names no point. A
        // point the box does not measure holds no reading of this pass, only what its slot
        // kept (a zero, or a reading from before the range was narrowed).
        const int point = RosetteElementPoint(box, static_cast<int>(k), i);
        if (point < 0) return el;
        if (point < box.FirstPoint || point > box.LastPoint) return el;
        const auto j = static_cast<size_t>(point);
        if (block.Readings[j] == kOverflowMark || box.Unbalanced[j] == 1) return el;
        el.e[static_cast<size_t>(i)] = IntegerStrain(box, block, point);
        if (i == 0) el.point1 = j;
    }
    el.ok = true;
    return el;
}

struct Pqr {
    float p, q, r;
};

Pqr MeanHalfDifferenceShear(int type, const std::array<float, 4>& e) {
    const float sqrt3 = std::sqrt(3.0f);
    switch (type) {
        case 2:
            return {(e[0] + e[2]) / 2, (e[0] - e[2]) / 2, (2 * e[1] - e[0] - e[2]) / 2};
        case 3: {
            const float p = (e[0] + e[1] + e[2]) / 3;
            return {p, e[0] - p, (e[1] - e[2]) / sqrt3};
        }
        case 4:
            return {(e[0] + e[1] + e[2] + e[3]) / 4, (e[0] - e[2]) / 2, (e[1] - e[3]) / 2};
        default:  // 5
            return {(e[0] + e[2]) / 2, (e[0] - e[2]) / 2, (e[1] - e[3]) / sqrt3};
    }
}

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Von Mises from the principal stresses, in double: the squares of large stresses would
// lose their last digits in float.
void AddStressExtras(const RosetteResult& res, RosetteExtras& x) {
    const double s1 = res.Sigma1;
    const double s2 = res.Sigma2;
    x.SigmaVm = static_cast<float>(std::sqrt(std::max(0.0, s1 * s1 - s1 * s2 + s2 * s2)));
    const double larger = std::fabs(s2) > std::fabs(s1) ? s2 : s1;
    x.SigmaVmSigned = larger < 0 ? -x.SigmaVm : x.SigmaVm;
}

FullRosetteResult Principal(int type, const std::array<float, 4>& e, float g, float mu) {
    FullRosetteResult full;
    RosetteResult& res = full.Result;
    RosetteExtras& x = full.Extras;
    if (type == 1) {
        res.Eps1 = e[0];
        res.Eps2 = e[1];
        res.Sigma1 = g * (res.Eps1 + mu * res.Eps2) / (1 - mu * mu);
        res.Sigma2 = g * (res.Eps2 + mu * res.Eps1) / (1 - mu * mu);
        x.MohrCentre = (e[0] + e[1]) / 2;
        x.MohrRadius = std::fabs(e[0] - e[1]) / 2;
        x.Phi = e[0] >= e[1] ? 0.0f : 90.0f;
    } else {
        Pqr v = MeanHalfDifferenceShear(type, e);
        const float s = std::sqrt(v.q * v.q + v.r * v.r);
        res.Eps1 = v.p + s;
        res.Eps2 = v.p - s;
        const float mean = g * v.p / (1 - mu);
        const float shear = g * s / (1 + mu);
        res.Sigma1 = mean + shear;
        res.Sigma2 = mean - shear;
        res.TauMax = shear;
        x.MohrCentre = v.p;
        x.MohrRadius = s;
        // The strain at angle θ from element 1 is P + Q cos 2θ + R sin 2θ: largest at
        // 2θ = atan2(R, Q). Both signs count here, which ψ's arctangent of R / Q loses.
        const double phi = 0.5 * std::atan2(double{v.r}, double{v.q}) * kDegreesPerRadian;
        x.Phi = static_cast<float>(phi < 0 ? phi + 180.0 : phi);
        // Q = 0 puts the principal direction at 45 degrees; the sign of R picks which.
        if (std::fabs(v.q) < kMinQ) v.q = v.q > 0 ? kMinQ : -kMinQ;
        res.Psi = 0.5f * std::atan(v.r / v.q) * 180.0f / kPi;
    }
    AddStressExtras(res, x);
    res.Valid = true;
    return full;
}

}  // namespace

bool IsRosetteType(int type) {
    return type >= 1 && type <= 5;
}

QString RosetteTypeName(int type) {
    static constexpr const char* kNames[] = {
        QT_TRANSLATE_NOOP("zt::Rosette", "两片直角"), QT_TRANSLATE_NOOP("zt::Rosette", "三片直角"),
        QT_TRANSLATE_NOOP("zt::Rosette", "等 角 形"), QT_TRANSLATE_NOOP("zt::Rosette", "伞    形"),
        QT_TRANSLATE_NOOP("zt::Rosette", "扇    形")};
    if (!IsRosetteType(type)) return {};
    return QCoreApplication::translate("zt::Rosette", kNames[type - 1]);
}

int RosetteElementCount(int type) {
    static constexpr int kCounts[] = {2, 3, 3, 4, 4};
    return IsRosetteType(type) ? kCounts[type - 1] : 0;
}

int RosetteElementPoint(const BoxParams& box, int k, int i) {
    if (k < 0 || k >= kRosetteGroups) return -1;
    const auto kk = static_cast<size_t>(k);
    const std::array<int16_t, 4> stored = {box.RosettePoint1[kk], box.RosettePoint2[kk],
                                           box.RosettePoint3[kk], box.RosettePoint4[kk]};
    if (i < 0 || i >= 4) return -1;
    const int point = stored[static_cast<size_t>(i)] - 1;  // stored 1-based
    return point >= 0 && point < kPointSlots ? point : -1;
}

int DefinedRosetteCount(const BoxParams& box) {
    int n = 0;
    for (int k = 0; k < kRosetteGroups; ++k)
        n += IsRosetteType(box.RosetteType[static_cast<size_t>(k)]);
    return n;
}

RosetteResult ComputeRosette(const BoxParams& box, const SampleBlock& block, int k) {
    return ComputeFullRosette(box, block, k).Result;
}

FullRosetteResult ComputeFullRosette(const BoxParams& box, const SampleBlock& block, int k) {
    if (k < 0 || k >= kRosetteGroups) return {};
    const auto kk = static_cast<size_t>(k);
    const int type = box.RosetteType[kk];
    if (!IsRosetteType(type)) return {};
    const Elements el = ReadElements(box, block, kk, RosetteElementCount(type));
    if (!el.ok) return {};
    const float mu = box.Poisson[el.point1];
    // A ratio of +-1 zeroes 1 - mu, 1 + mu or 1 - mu^2: no stress exists to show.
    if (mu == 1.0f || mu == -1.0f) return {};
    return Principal(type, el.e, box.Modulus[el.point1] / 10.0f, mu);
}

RosetteResult ComputeRosette(const AppContext& ctx, int box, int k) {
    if (box < 0 || box >= kBoxCount) return {};
    const auto b = static_cast<size_t>(box);
    return ComputeRosette(ctx.BoxTable[b], ctx.SampleBlocks[b], k);
}

}  // namespace zt
