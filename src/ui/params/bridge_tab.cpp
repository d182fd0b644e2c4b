// The bridge and specimen tab "电桥与试件": grid MSFlexGrid2, per box or per point.

#include <QCoreApplication>

#include "column_table.h"
#include "compute/number_format.h"

namespace zt {
namespace {

inline constexpr int kBridgeGridScrollRoom = 400;

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

using FloatField = std::array<float, kPointSlots> BoxParams::*;

struct BridgeColumn {
    const char* header;
    const char* editor;
    FloatField field;
    double scale;  // stored value = typed value * scale
    const char* compactFormat;
    const char* expandedFormat;
    int maxLength;
    const char* designText;
    const char* zeroMessage;  // nullptr: zero is a valid value
    bool hint;
};

// Every field here enters the strain conversion, which must not see a zero.
ColumnSpec Column(const BridgeColumn& d) {
    ColumnSpec c = TextColumn(Tr(d.header), d.editor, KeySet::Unsigned, d.maxLength);
    c.designText = QString::fromLatin1(d.designText);
    c.statusHint = d.hint;
    c.show = [d](const CellSource& s) {
        const double shown =
            static_cast<double>((s.box.*d.field)[static_cast<size_t>(s.entry)]) / d.scale;
        return FormatNumber(shown,
                            QString::fromLatin1(s.expanded ? d.expandedFormat : d.compactFormat));
    };
    c.refuse = [d](const CellInput& in) {
        return RefuseFloat(in.value * d.scale, d.zeroMessage ? Tr(d.zeroMessage) : QString());
    };
    c.write = [d](BoxParams& b, int e, const CellInput& in) {
        (b.*d.field)[static_cast<size_t>(e)] = static_cast<float>(in.value * d.scale);
    };
    return c;
}

}  // namespace

GridSpec BridgeGridSpec() {
    GridSpec grid;
    grid.name = QStringLiteral("MSFlexGrid2");
    grid.scrollRoom = kBridgeGridScrollRoom;
    grid.columns.push_back(PointLabelColumn());
    const BridgeColumn columns[] = {
        {QT_TRANSLATE_NOOP("zt", "应变片电阻"), "RYBPText", &BoxParams::GaugeRes, 100, "#0.0",
         "#0.0", 8, "120", QT_TRANSLATE_NOOP("zt", "应变片电阻不能为0值!"), true},
        {QT_TRANSLATE_NOOP("zt", "导线电阻(双线)"), "RDXText", &BoxParams::LeadRes, 100, "#0.0",
         "#0.0", 6, "0", nullptr, false},
        {QT_TRANSLATE_NOOP("zt", "灵敏度系数"), "LMDText", &BoxParams::GaugeFactor, 1000, "#0.000",
         "#0.0##", 0, "2.000", QT_TRANSLATE_NOOP("zt", "灵敏度系数不能为0值!"), false},
        {QT_TRANSLATE_NOOP("zt", "弹性模量[x1.0E5MPa]"), "TXMLText", &BoxParams::Modulus, 1,
         "#0.0##", "#0.0##", 0, "1", QT_TRANSLATE_NOOP("zt", "弹性模量不能为0值!"), false},
        {QT_TRANSLATE_NOOP("zt", "泊松比"), "PSBText", &BoxParams::Poisson, 1, "#0.0##", "#0.0##",
         0, "0.5", QT_TRANSLATE_NOOP("zt", "泊松比不能为0值!"), false},
    };
    for (const BridgeColumn& d : columns)
        grid.columns.push_back(Column(d));
    // The modulus column is a third wider and the Poisson's ratio column a third narrower.
    grid.adjustWidths = [](std::vector<int>& widths) {
        const double w = widths[4];
        widths[4] = static_cast<int>(RoundHalfEven(4 * w / 3));
        widths[5] = static_cast<int>(RoundHalfEven(2 * w / 3));
    };
    return grid;
}

}  // namespace zt
