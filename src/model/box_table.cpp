/*
 * Fills, checks, backs up and restores the table of sixteen box records, and tells which boxes are
 * working. Defaults and checks deal with the ten points a box measures, while the undo copy spans
 * all sixty editable ones. For the working queries, BuildWorkingList writes box numbers from 1
 * into WorkingBoxes and the caller stores the count; WidestBox and CurrentBox then read list and
 * count together and return table indices from 0.
 */
#include "box_table.h"

#include <algorithm>

namespace zt {
namespace {

// Box 0, point 0 gives "1- 1"; box 15, point 9 gives "16-10", whose five characters are the size
// UnitText is declared with.
QString DefaultDescrip(int box, int point) {
    return QString::number(box + 1) + QLatin1Char('-') +
           QString::number(point + 1).rightJustified(2, QLatin1Char(' '));
}

// All ten points must be filled, even those outside FirstPoint..LastPoint: a box set to points
// 2..4 still fails on a zero Modulus at point 7. LeadRes is not tested, so a lead resistance of 0
// is accepted.
bool BoxUsable(const BoxParams& b) {
    if (b.BoxScale == 0) return false;
    if (b.FirstPoint < 0 || b.FirstPoint > 9 || b.LastPoint < 0 || b.LastPoint > 9) return false;
    for (int j = 0; j < kBoxPoints; ++j) {
        if (b.GaugeRes[j] == 0 || b.GaugeFactor[j] == 0 || b.Modulus[j] == 0 || b.Poisson[j] == 0 ||
            b.Correction[j] == 0)
            return false;
    }
    return true;
}

// Bad rosette fields are replaced instead of failing the box. Types 0..5 and points 0..59 stay; a
// type of 6 becomes 0, and a third point of 60 becomes 3. The unused slot 20 is left alone.
void RepairRosettes(BoxParams& b) {
    auto fix = [](int16_t& v, int16_t fallback) {
        if (v < 0 || v > 59) v = fallback;
    };
    for (int k = 0; k < kRosetteGroups; ++k) {
        if (b.RosetteType[k] < 0 || b.RosetteType[k] > 5) b.RosetteType[k] = 0;
        fix(b.RosettePoint1[k], 1);
        fix(b.RosettePoint2[k], 2);
        fix(b.RosettePoint3[k], 3);
        fix(b.RosettePoint4[k], 4);
    }
}

// The shared N makes both arrays equally long, but count is not checked against it: callers must
// pass N or less.
template <typename T, size_t N>
void CopyFirst(std::array<T, N>& to, const std::array<T, N>& from, size_t count) {
    std::copy_n(from.begin(), count, to.begin());
}

// The editable fields, as the parameter dialogs' undo point keeps them.
void CopyEditable(BoxParams& to, const BoxParams& from) {
    // BalanceValue, the reserved fields and the unused last slots are left out, so the target
    // keeps its own. Balance values written after a snapshot therefore survive a restore.
    to.BoxNo = from.BoxNo;
    to.Status = from.Status;
    to.FirstPoint = from.FirstPoint;
    to.LastPoint = from.LastPoint;
    to.NeedBalance = from.NeedBalance;
    to.BoxScale = from.BoxScale;
    // Six groups of ten cover the sixty editable points.
    CopyFirst(to.BridgeMode, from.BridgeMode, 6);
    CopyFirst(to.LeadRes, from.LeadRes, kEditablePoints);
    CopyFirst(to.GaugeRes, from.GaugeRes, kEditablePoints);
    CopyFirst(to.GaugeFactor, from.GaugeFactor, kEditablePoints);
    CopyFirst(to.Modulus, from.Modulus, kEditablePoints);
    CopyFirst(to.Poisson, from.Poisson, kEditablePoints);
    CopyFirst(to.Correction, from.Correction, kEditablePoints);
    CopyFirst(to.Unbalanced, from.Unbalanced, kEditablePoints);
    CopyFirst(to.Unit, from.Unit, kEditablePoints);
    CopyFirst(to.Descrip, from.Descrip, kEditablePoints);
    CopyFirst(to.AlarmMode, from.AlarmMode, kEditablePoints);
    CopyFirst(to.AlarmLimit, from.AlarmLimit, kEditablePoints);
    CopyFirst(to.DisplaySwitch, from.DisplaySwitch, kEditablePoints);
    CopyFirst(to.RosetteType, from.RosetteType, kRosetteGroups);
    CopyFirst(to.RosettePoint1, from.RosettePoint1, kRosetteGroups);
    CopyFirst(to.RosettePoint2, from.RosettePoint2, kRosetteGroups);
    CopyFirst(to.RosettePoint3, from.RosettePoint3, kRosetteGroups);
    CopyFirst(to.RosettePoint4, from.RosettePoint4, kRosetteGroups);
}

// The default texts in their file form, encoded once: the defaults are applied to every
// refused configuration file, and each text costs a GBK conversion.
struct DefaultTexts {
    UnitText unit;
    std::array<std::array<UnitText, kBoxPoints>, kBoxCount> descrip;
};

// The texts are built on the first call; later calls return the same object, which lives until the
// program ends.
const DefaultTexts& Defaults() {
    static const DefaultTexts texts = [] {
        DefaultTexts t;
        t.unit.setText(QStringLiteral("με"));
        for (int i = 0; i < kBoxCount; ++i) {
            for (int j = 0; j < kBoxPoints; ++j)
                t.descrip[i][j].setText(DefaultDescrip(i, j));
        }
        return t;
    }();
    return texts;
}

}  // namespace

// Field by field over the measured points rather than point by point: each array is
// filled in one run (the Descrip texts copied in one), as the defaults are applied to every
// refused configuration file.
void SetDefaultParams(BoxRecords& table) {
    // Fields not named below keep what they held: BoxNo, NeedBalance, BalanceValue, LeadRes,
    // AlarmLimit, the rosettes and the points from 10 up. After a refused file these can be values
    // read from it.
    const DefaultTexts& texts = Defaults();
    for (int i = 0; i < kBoxCount; ++i) {
        BoxParams& b = table[i];
        // BuildWorkingList takes only a Status above 0, so a box with defaults is not listed as
        // working.
        b.Status = -1;
        b.FirstPoint = 0;
        b.LastPoint = 9;
        b.BoxScale = 1.0f;
        std::fill_n(b.BridgeMode.begin(), 6, int16_t{0});
        // The numbers are in the record's scaled units: 12000 is 120 ohm, 2000 a gauge factor of
        // 2.0, and a modulus of 2.0 means 2.0E5 MPa.
        std::fill_n(b.GaugeRes.begin(), kBoxPoints, 12000.0f);
        std::fill_n(b.GaugeFactor.begin(), kBoxPoints, 2000.0f);
        std::fill_n(b.Modulus.begin(), kBoxPoints, 2.0f);
        std::fill_n(b.Poisson.begin(), kBoxPoints, 0.28f);
        std::fill_n(b.Correction.begin(), kBoxPoints, 1.0f);
        std::fill_n(b.Unbalanced.begin(), kBoxPoints, uint8_t{1});
        std::fill_n(b.AlarmMode.begin(), kBoxPoints, uint8_t{0});
        std::fill_n(b.DisplaySwitch.begin(), kBoxPoints, uint8_t{0});
        std::fill_n(b.Unit.begin(), kBoxPoints, texts.unit);
        std::copy_n(texts.descrip[i].begin(), kBoxPoints, b.Descrip.begin());
    }
}

bool CheckParams(BoxRecords& table) {
    for (BoxParams& b : table) {
        if (!CheckBoxParams(b)) return false;
    }
    return true;
}

bool CheckBoxParams(BoxParams& box) {
    if (!BoxUsable(box)) return false;
    RepairRosettes(box);
    return true;
}

void SnapshotTable(AppContext& ctx) {
    for (int i = 0; i < kBoxCount; ++i)
        CopyEditable(ctx.BoxTableBackup[i], ctx.BoxTable[i]);
}

void RestoreTable(AppContext& ctx) {
    int16_t working = 0;
    for (int i = 0; i < kBoxCount; ++i) {
        // Copied before the test below, so that the count is taken from the restored Status.
        CopyEditable(ctx.BoxTable[i], ctx.BoxTableBackup[i]);
        if (ctx.BoxTable[i].Status == 1) ++working;
    }
    ctx.WorkingBoxCount = working;
}

// With Status above 0 in boxes 0 and 4 the list starts 1, 5 and the result is 2. Entries behind
// the count keep their old numbers, so readers must stop at the count.
int16_t BuildWorkingList(AppContext& ctx) {
    int16_t n = 0;
    for (int j = 0; j < kBoxCount; ++j) {
        if (ctx.BoxTable[j].Status > 0) ctx.WorkingBoxes[n++] = static_cast<int16_t>(j + 1);
    }
    return n;
}

int16_t WidestBox(const AppContext& ctx) {
    int16_t widest = -1;
    int most = 0;
    for (int i = 0; i < ctx.WorkingBoxCount && i < kBoxCount; ++i) {
        const int box = ctx.WorkingBoxes[i] - 1;
        // A number outside 1..16 is passed over, as it would index past the table.
        if (box < 0 || box >= kBoxCount) continue;
        const int count = ctx.BoxTable[box].PointCount();
        // The first valid box is taken whatever its count; after that only a larger count replaces
        // it, which keeps the first of equals.
        if (widest < 0 || count > most) {
            widest = static_cast<int16_t>(box);
            most = count;
        }
    }
    return widest;
}

// SelectedBoxPos is a position in WorkingBoxes counted from 1, not a box number: with the list 2,
// 5 and position 2 the result is index 4.
int16_t CurrentBox(const AppContext& ctx) {
    if (ctx.SelectedBoxPos <= 0 || ctx.SelectedBoxPos > ctx.WorkingBoxCount ||
        ctx.SelectedBoxPos > kBoxCount)
        return -1;
    const int box = ctx.WorkingBoxes[ctx.SelectedBoxPos - 1] - 1;
    // Status is tested again because the list can be older than the table, as after RestoreTable.
    if (box < 0 || box >= kBoxCount || ctx.BoxTable[box].Status <= 0) return -1;
    return static_cast<int16_t>(box);
}

}  // namespace zt
