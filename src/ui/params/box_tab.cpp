// The box characteristics tab "机箱特性": grid MSFlexGrid3, one row per working box.

#include <QCoreApplication>

#include "column_table.h"
#include "compute/number_format.h"

namespace zt {
namespace {

inline constexpr int kBoxGridScrollRoom = 300;
// Serves both as the number of bridge groups, one column each, and as the number of modes in a
// column's list. ModeNames and the group captions must each have this many entries.
inline constexpr int kModeColumns = 6;
inline constexpr double kTextFont = 9.75;

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

QStringList ModeNames() {
    return {Tr("方式一"), Tr("方式二"), Tr("方式三"), Tr("方式四"), Tr("方式五"), Tr("方式六")};
}

// The three text columns share one editor.
ColumnSpec BoxTextColumn(const char* header) {
    // The header arrives as an untranslated literal and is translated here, which is why callers
    // mark theirs with QT_TRANSLATE_NOOP.
    ColumnSpec c = TextColumn(Tr(header), "TextJXSet", KeySet::Unsigned);
    c.fontPoints = kTextFont;
    c.statusHint = true;
    return c;
}

// The point range a box serves is 1..10 on screen, 0..9 in the record.
ColumnSpec PointColumn(const char* header, int16_t BoxParams::*field) {
    // One builder for both ends of the range; the member pointer picks the field. A stored 0 is
    // shown as 1, and an entered 10 is stored as 9.
    ColumnSpec c = BoxTextColumn(header);
    c.show = [field](const CellSource& s) { return FormatNumber(s.box.*field + 1, "0"); };
    c.refuse = [](const CellInput& in) {
        if (in.value < 1 || in.value > kBoxPoints)
            return Tr("输入非法，合理设置为1至") + QString::number(kBoxPoints);
        // An empty text means the input is accepted.
        return QString();
    };
    c.write = [field](BoxParams& b, int, const CellInput& in) {
        // Fractions pass the range check and are rounded after the shift, halves to the even
        // number: 2.5 becomes 1.5, is stored as 2 and shown as 3.
        b.*field = static_cast<int16_t>(RoundHalfEven(in.value - 1));
    };
    return c;
}

ColumnSpec ScaleColumn() {
    ColumnSpec c = BoxTextColumn(QT_TRANSLATE_NOOP("zt", "比例系数"));
    c.show = [](const CellSource& s) { return FormatNumber(s.box.BoxScale, "#0.000"); };
    c.refuse = [](const CellInput& in) {
        return RefuseFloat(in.value, Tr("输入非法，修正系数不能为零值!"));
    };
    c.write = [](BoxParams& b, int, const CellInput& in) {
        b.BoxScale = static_cast<float>(in.value);
    };
    return c;
}

ColumnSpec ModeColumn(int group, const QString& header) {
    ColumnSpec c = ListColumn(header, "Combo1", ModeNames());
    c.show = [group](const CellSource& s) {
        const int mode = s.box.BridgeMode[static_cast<size_t>(group)];
        // A stored mode outside 0 to 5 shows as an empty cell instead of indexing past the list.
        return mode >= 0 && mode < kModeColumns ? ModeNames()[mode] : QString();
    };
    c.write = [group](BoxParams& b, int, const CellInput& in) {
        // The list position itself is stored, so the order of ModeNames fixes the meaning of saved
        // records; reordering it would change what they show.
        b.BridgeMode[static_cast<size_t>(group)] = static_cast<int16_t>(in.item);
    };
    return c;
}

}  // namespace

// Describes the grid as data: each column brings its own functions to show, check and write a
// cell. Columns appear in the order they are added. The label column has only a show function,
// which counts boxes from 1.
GridSpec BoxGridSpec() {
    GridSpec grid;
    grid.name = QStringLiteral("MSFlexGrid3");
    grid.scrollRoom = kBoxGridScrollRoom;
    grid.boxFields = true;
    grid.refusal = RefusalStyle::HideAndInform;
    grid.fillerTag = 0;

    ColumnSpec label;
    label.header = Tr("机箱号");
    label.show = [](const CellSource& s) { return QString::number(s.boxNo + 1); };
    grid.columns.push_back(label);
    grid.columns.push_back(
        PointColumn(QT_TRANSLATE_NOOP("zt", "起始测点"), &BoxParams::FirstPoint));
    grid.columns.push_back(PointColumn(QT_TRANSLATE_NOOP("zt", "结束测点"), &BoxParams::LastPoint));
    grid.columns.push_back(ScaleColumn());
    const QStringList groups = {Tr("一组桥路"), Tr("二组桥路"), Tr("三组桥路"),
                                Tr("四组桥路"), Tr("五组桥路"), Tr("六组桥路")};
    for (int g = 0; g < kModeColumns; ++g)
        grid.columns.push_back(ModeColumn(g, groups[g]));
    return grid;
}

}  // namespace zt
