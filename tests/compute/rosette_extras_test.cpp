// The rosette results beyond the grid's columns (von Mises stress, the principal
// direction resolved into 0..180 degrees, the circle of strains), with the Part-free
// seven values beside them, on cases worked by hand.
//
// Source of the equations: J. W. Dally and W. F. Riley, Experimental Stress Analysis
// (McGraw-Hill), the chapter on strain-analysis methods: the strain along a gauge at θ
// from the x axis is εθ = (εxx + εyy)/2 + (εxx − εyy)/2 · cos 2θ + γxy/2 · sin 2θ; the
// principal strains are ε1,2 = P ± √(Q² + R²) with P = (εxx + εyy)/2, Q = (εxx − εyy)/2,
// R = γxy/2, at tan 2φ = R / Q; the rosette equations give P, Q and R from the readings
// of the two-element, rectangular (0/45/90), delta (0/60/120), four-element rectangular
// (0/45/90/135) and tee-delta (0/60/90/120) rosettes; plane-stress Hooke's law gives
// σ1,2 = E/(1 − μ²) · (ε1,2 + μ ε2,1). The cases below were made by choosing the state
// of strain and working the readings out with those equations; every expected figure is
// worked by hand in the comments, with E = 2.0 × 10⁵ MPa (G = E/10 per 10⁵ MPa = 0.2 MPa
// per με in the program's units) and μ = 0.3.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "compute/rosette.h"
#include "compute_fixture.h"

namespace zt {
namespace {

struct WorkedCase {
    const char* what;
    int type;
    std::vector<float> readings;  // elements 1..n in με
    float eps1, eps2, sigma1, sigma2, tauMax, psi;
    float sigmaVm, sigmaVmSigned, phi, centre, radius;
};

// σ = G·P/(1−μ) ± G·S/(1+μ) = P/3.5 ± S/6.5 for G = 0.2, μ = 0.3;
// σv = √(σ1² − σ1σ2 + σ2²).
const WorkedCase kCases[] = {
    // Two gauges on the principal axes, ε1 along element 1.
    // σ1 = 0.2·(400 + 0.3·(−200))/0.91 = 74.7253, σ2 = 0.2·(−200 + 120)/0.91 = −17.5824;
    // σv = √(5583.87 + 1313.85 + 309.14) = 84.8932; centre (400 − 200)/2 = 100,
    // radius 300; ε1 lies along element 1: φ = 0.
    {"两片直角, element 1 the larger",
     1,
     {400, -200},
     400,
     -200,
     74.7253f,
     -17.5824f,
     0,
     0,
     84.8932f,
     84.8932f,
     0,
     100,
     300},
    // σ1 = 0.2·(−500 + 30)/0.91 = −103.2967, σ2 = 0.2·(100 − 150)/0.91 = −10.9890;
    // σv = 98.2641, the larger |σ| is σ1 < 0: signed −98.2641. Element 2 reads the
    // larger strain: φ = 90.
    {"两片直角, element 2 the larger",
     1,
     {-500, 100},
     -500,
     100,
     -103.2967f,
     -10.9890f,
     0,
     0,
     98.2641f,
     -98.2641f,
     90,
     -200,
     300},
    // Rectangular 0/45/90, readings 500, 300, −100: P = 200, Q = 300,
    // R = (2·300 − 500 + 100)/2 = 100, S = √100000 = 316.2278; ε1,2 = 516.2278, −116.2278;
    // σ1,2 = 57.1429 ± 48.6504 = 105.7933, 8.4924; τ = 48.6504;
    // 2φ = atan2(100, 300) = 18.4349°: φ = ψ = 9.2175; σv = √(11192.2 − 898.4 + 72.1) = 101.8131.
    {"三片直角",
     2,
     {500, 300, -100},
     516.2278f,
     -116.2278f,
     105.7933f,
     8.4924f,
     48.6504f,
     9.2175f,
     101.8131f,
     101.8131f,
     9.2175f,
     200,
     316.2278f},
    // Compressive rectangular, readings −600, −100, −200: P = −400, Q = −200, R = 300,
    // S = 360.5551; ε1,2 = −39.4449, −760.5551; σ1,2 = −114.2857 ± 55.4700 = −58.8157,
    // −169.7557; ψ = ½·atan(−1.5) = −28.1550; 2φ = atan2(300, −200) = 123.6901°: φ = 61.8450;
    // σv = 149.3050, signed by σ2: −149.3050.
    {"三片直角, compressive",
     2,
     {-600, -100, -200},
     -39.4449f,
     -760.5551f,
     -58.8157f,
     -169.7557f,
     55.4700f,
     -28.1550f,
     149.3050f,
     -149.3050f,
     61.8450f,
     -400,
     360.5551f},
    // Delta 0/60/120, readings −200, 400, 100: P = 100, Q = −200 − 100 = −300,
    // R = (400 − 100)/√3 = 173.2051, S = √(90000 + 30000) = 346.4102; ε1,2 = 446.4102,
    // −246.4102; σ1,2 = 28.5714 ± 53.2939; ψ = ½·atan(−1/√3) = −15;
    // 2φ = atan2(173.2, −300) = 150°: φ = 75; σv = 96.6283.
    {"等 角 形",
     3,
     {-200, 400, 100},
     446.4102f,
     -246.4102f,
     81.8653f,
     -24.7224f,
     53.2939f,
     -15,
     96.6283f,
     96.6283f,
     75,
     100,
     346.4102f},
    // Four gauges 0/45/90/135, readings 100, −300, 300, 700 (e1 + e3 = e2 + e4 = 400):
    // P = 200, Q = (100 − 300)/2 = −100, R = (−300 − 700)/2 = −500, S = 509.9020;
    // σ1,2 = 57.1429 ± 78.4465; ψ = ½·atan(5) = 39.3450; 2φ = atan2(−500, −100) = −101.3099°:
    // φ = −50.6550 + 180 = 129.3450; σv = 147.4003.
    {"伞    形",
     4,
     {100, -300, 300, 700},
     709.9020f,
     -309.9020f,
     135.5893f,
     -21.3036f,
     78.4465f,
     39.3450f,
     147.4003f,
     147.4003f,
     129.3450f,
     200,
     509.9020f},
    // Tee-delta 0/60/90/120, readings 600, 150, 200, 450 (e2 + e4 = 2P − Q = 600):
    // P = 400, Q = 200, R = (150 − 450)/√3 = −173.2051, S = √70000 = 264.5751;
    // σ1,2 = 114.2857 ± 40.7039; ψ = ½·atan(−0.8660) = −20.4467;
    // 2φ = −40.8934°: φ = 159.5533; σv = 134.2819.
    {"扇    形",
     5,
     {600, 150, 200, 450},
     664.5751f,
     135.4249f,
     154.9896f,
     73.5818f,
     40.7039f,
     -20.4467f,
     134.2819f,
     134.2819f,
     159.5533f,
     400,
     264.5751f},
};

constexpr float kTolerance = 0.002f;

TEST(RosetteExtrasTest, WorkedCasesOfEveryType) {
    for (const WorkedCase& c : kCases) {
        BoxParams box = test::BalancedDefaultBox();
        box.BridgeMode[0] = 1;  // strain factor 1: the readings are the strains
        box.Poisson[0] = 0.3f;  // element 1's ratio serves the whole rosette
        box.Poisson[1] = 0.9f;  // the other elements' does not
        SampleBlock block;
        box.RosetteType[4] = static_cast<int16_t>(c.type);
        int16_t* points[] = {&box.RosettePoint1[4], &box.RosettePoint2[4], &box.RosettePoint3[4],
                             &box.RosettePoint4[4]};
        for (size_t i = 0; i < c.readings.size(); ++i) {
            *points[i] = static_cast<int16_t>(i + 1);
            block.Readings[i] = c.readings[i];
        }
        const FullRosetteResult full = ComputeFullRosette(box, block, 4);
        const RosetteResult& r = full.Result;
        const RosetteExtras& x = full.Extras;
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(r.Valid);
        EXPECT_EQ(r, ComputeRosette(box, block, 4));
        EXPECT_NEAR(r.Eps1, c.eps1, kTolerance);
        EXPECT_NEAR(r.Eps2, c.eps2, kTolerance);
        EXPECT_NEAR(r.Sigma1, c.sigma1, kTolerance);
        EXPECT_NEAR(r.Sigma2, c.sigma2, kTolerance);
        EXPECT_NEAR(r.TauMax, c.tauMax, kTolerance);
        EXPECT_NEAR(r.Psi, c.psi, kTolerance);
        EXPECT_NEAR(x.SigmaVm, c.sigmaVm, kTolerance);
        EXPECT_NEAR(x.SigmaVmSigned, c.sigmaVmSigned, kTolerance);
        EXPECT_NEAR(x.Phi, c.phi, kTolerance);
        EXPECT_NEAR(x.MohrCentre, c.centre, kTolerance);
        EXPECT_NEAR(x.MohrRadius, c.radius, kTolerance);
    }
}

// The circle of strains with its direction rebuilt from the results: a gauge at θ from
// element 1 reads P + S·cos 2(θ − φ), so every element's own reading must come back,
// which fails for a φ in the wrong quadrant or measured from elsewhere.
TEST(RosetteExtrasTest, TheCircleAndPhiGiveBackEveryReading) {
    const std::vector<double> angles[] = {
        {}, {}, {0, 45, 90}, {0, 60, 120}, {0, 45, 90, 135}, {0, 60, 90, 120}};
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
    for (const WorkedCase& c : kCases) {
        if (c.type == 1) continue;
        const std::vector<double>& theta = angles[c.type];
        ASSERT_EQ(theta.size(), c.readings.size()) << c.what;
        for (size_t i = 0; i < theta.size(); ++i)
            EXPECT_NEAR(c.centre + c.radius * std::cos(2 * (theta[i] - c.phi) * kRadiansPerDegree),
                        c.readings[i], 0.01)
                << c.what << ", element " << i + 1;
    }
}

TEST(RosetteExtrasTest, AnInvalidRosetteHasNoExtras) {
    BoxParams box = test::BalancedDefaultBox();
    SampleBlock block;
    box.RosetteType[0] = 2;
    box.RosettePoint1[0] = 1, box.RosettePoint2[0] = 2, box.RosettePoint3[0] = 3;
    block.Readings = {100, 200, 300};
    ASSERT_TRUE(ComputeFullRosette(box, block, 0).Result.Valid);
    block.Readings[1] = kOverflowMark;
    const FullRosetteResult full = ComputeFullRosette(box, block, 0);
    EXPECT_FALSE(full.Result.Valid);
    EXPECT_EQ(full.Extras, RosetteExtras{});
}

}  // namespace
}  // namespace zt
