// The channel properties tab "测点特性": grid MSFlexGrid1, per box or per point.

#include <QCoreApplication>
#include <limits>

#include "cell_text.h"
#include "column_table.h"
#include "compute/number_format.h"
#include "model/gbk_text.h"

namespace zt {
namespace {

inline constexpr int kChannelGridScrollRoom = 370;

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

size_t At(int entry) {
    return static_cast<size_t>(entry);
}

// The list only suggests units: as a TypedList without a refuse function, the column accepts other
// typed text too and stores it trimmed.
ColumnSpec UnitColumn() {
    ColumnSpec c =
        ListColumn(Tr("单  位"), "UnitCombo", {Tr("με"), Tr("℃"), Tr("mV"), Tr("MPa"), Tr("KN")});
    c.editor = EditorKind::TypedList;
    c.statusHint = true;
    c.show = [](const CellSource& s) { return s.box.Unit[At(s.entry)].text(); };
    c.write = [](BoxParams& b, int e, const CellInput& in) { b.Unit[At(e)].setText(in.text); };
    return c;
}

// A zero correction is refused as the bridge tab refuses its zeros.
ColumnSpec CorrectionColumn() {
    ColumnSpec c = TextColumn(Tr("修  正"), "Text1", KeySet::Unsigned, 8);
    c.designText = QStringLiteral("1");
    c.show = [](const CellSource& s) { return GeneralText(s.box.Correction[At(s.entry)]); };
    // The correction is stored unscaled, so the typed value is tested as it is.
    c.refuse = [](const CellInput& in) { return RefuseFloat(in.value, Tr("修正系数不能为0值!")); };
    c.write = [](BoxParams& b, int e, const CellInput& in) {
        b.Correction[At(e)] = static_cast<float>(in.value);
    };
    return c;
}

// The description is shown with its trailing blanks, as the field holds it.
QString WholeField(const UnitText& field) {
    // All kWidth bytes are decoded so that padding blanks survive; null characters are then
    // removed, so "AB" followed by zero bytes gives "AB".
    QString text = DecodeGbk(QByteArray(field.bytes.data(), UnitText::kWidth));
    text.remove(QChar(0));
    return text;
}

ColumnSpec DescripColumn() {
    ColumnSpec c = TextColumn(Tr("描  述"), "Text2", KeySet::Any, 6);
    c.show = [](const CellSource& s) { return WholeField(s.box.Descrip[At(s.entry)]); };
    c.write = [](BoxParams& b, int e, const CellInput& in) { b.Descrip[At(e)].setText(in.text); };
    return c;
}

// Modes other than 1 and 2 count as off, in line with the text AlarmColumn shows for them.
bool AlarmOn(uint8_t mode) {
    return mode == 1 || mode == 2;
}

ColumnSpec AlarmColumn() {
    ColumnSpec c =
        ListColumn(Tr("报警设置"), "AlertCombo", {Tr("   OFF"), Tr("上限报警"), Tr("下限报警")});
    c.show = [](const CellSource& s) {
        const uint8_t mode = s.box.AlarmMode[At(s.entry)];
        return mode == 1 ? Tr("上限报警") : mode == 2 ? Tr("下限报警") : Tr("OFF");
    };
    // The item's position is the stored mode, so the list order is fixed: 0 is off, 1 the upper
    // and 2 the lower limit. A plain list commits through a pick, so item is never -1 here.
    c.write = [](BoxParams& b, int e, const CellInput& in) {
        b.AlarmMode[At(e)] = static_cast<uint8_t>(in.item);
    };
    return c;
}

// The threshold is a 16-bit field: a value it cannot hold is refused, not cut.
ColumnSpec LimitColumn() {
    ColumnSpec c = TextColumn(Tr("报警阈值"), "Text3", KeySet::SignedUnsigned);
    c.show = [](const CellSource& s) {
        // The threshold is blank while the alarm is off, but the field keeps its value. A commit
        // rewrites the text of the edited column alone, so a new alarm mode affects this cell once
        // the row is filled again.
        return AlarmOn(s.box.AlarmMode[At(s.entry)])
                   ? QString::number(s.box.AlarmLimit[At(s.entry)])
                   : QString();
    };
    c.refuse = [](const CellInput& in) {
        // Rounding comes before the test so that it judges the very number that write stores. The
        // negated condition refuses NaN as well, since any comparison with NaN is false.
        const double v = RoundHalfEven(in.value);
        if (!(v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()))
            return Tr("报警阈值应在-32768至32767之间!");
        return QString();
    };
    c.write = [](BoxParams& b, int e, const CellInput& in) {
        b.AlarmLimit[At(e)] = static_cast<int16_t>(RoundHalfEven(in.value));
    };
    return c;
}

// Zero means shown and any other value reads as OFF. The position in the list is stored directly,
// so swapping ON and OFF would invert the switch.
ColumnSpec SwitchColumn() {
    ColumnSpec c = ListColumn(Tr("显示开关"), "DisCombo", {Tr("ON"), Tr("OFF")});
    c.show = [](const CellSource& s) {
        return s.box.DisplaySwitch[At(s.entry)] == 0 ? Tr("ON") : Tr("OFF");
    };
    c.write = [](BoxParams& b, int e, const CellInput& in) {
        b.DisplaySwitch[At(e)] = static_cast<uint8_t>(in.item);
    };
    return c;
}

}  // namespace

// The order of this list is the order of the grid's columns. The label must stay first, because
// Fill takes the corner header from the front column.
GridSpec ChannelGridSpec() {
    GridSpec grid;
    grid.name = QStringLiteral("MSFlexGrid1");
    grid.scrollRoom = kChannelGridScrollRoom;
    grid.columns = {PointLabelColumn(), UnitColumn(),  CorrectionColumn(), DescripColumn(),
                    AlarmColumn(),      LimitColumn(), SwitchColumn()};
    return grid;
}

}  // namespace zt
