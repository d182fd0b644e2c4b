// The bridge and specimen tab "电桥与试件": grid MSFlexGrid2, per box or per point.

#include <QCoreApplication>

#include "cell_text.h"
#include "column_table.h"
#include "compute/number_format.h"

namespace zt {
namespace {

inline constexpr int kBridgeGridScrollRoom = 400;

QString Tr(const char* text) {
    return QCoreApplication::translate("FrmchSet", text);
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

// Every field here is one the strain conversion divides by or multiplies with; a zero
// (also one that only became zero in the float) would make the next start throw the
// table away, and a value beyond the float range cannot be stored.
ColumnSpec Column(const BridgeColumn& d) {
    ColumnSpec c;
    c.header = Tr(d.header);
    c.editor = EditorKind::Text;
    c.editorName = QString::fromLatin1(d.editor);
    c.keys = KeySet::Unsigned;
    c.maxLength = d.maxLength;
    c.designText = QString::fromLatin1(d.designText);
    c.statusHint = d.hint;
    c.show = [d](const CellSource& s) {
        const double shown =
            static_cast<double>((s.box.*d.field)[static_cast<size_t>(s.entry)]) / d.scale;
        return FormatNumber(shown,
                            QString::fromLatin1(s.expanded ? d.expandedFormat : d.compactFormat));
    };
    c.refuse = [d](const CellInput& in) {
        const double stored = in.value * d.scale;
        if (!FitsFloat(stored)) return OutOfRangeMessage();
        if (d.zeroMessage && static_cast<float>(stored) == 0) return Tr(d.zeroMessage);
        return QString();
    };
    c.write = [d](BoxParams& b, int e, const CellInput& in) {
        (b.*d.field)[static_cast<size_t>(e)] = static_cast<float>(in.value * d.scale);
    };
    return c;
}

}  // namespace

GridSpec BridgeGridSpec() {
    GridSpec spec;
    spec.name = QStringLiteral("MSFlexGrid2");
    spec.scrollRoom = kBridgeGridScrollRoom;
    ColumnSpec label;
    label.header = Tr("机箱号");
    label.expandedHeader = Tr("测点号");
    label.show = PointLabel;
    spec.columns.push_back(label);
    const BridgeColumn columns[] = {
        {QT_TRANSLATE_NOOP("FrmchSet", "应变片电阻"), "RYBPText", &BoxParams::GaugeRes, 100, "#0.0",
         "#0.0", 8, "120", QT_TRANSLATE_NOOP("FrmchSet", "应变片电阻不能为0值!"), true},
        {QT_TRANSLATE_NOOP("FrmchSet", "导线电阻(双线)"), "RDXText", &BoxParams::LeadRes, 100,
         "#0.0", "#0.0", 6, "0", nullptr, false},
        {QT_TRANSLATE_NOOP("FrmchSet", "灵敏度系数"), "LMDText", &BoxParams::GaugeFactor, 1000,
         "#0.000", "#0.0##", 0, "2.000", QT_TRANSLATE_NOOP("FrmchSet", "灵敏度系数不能为0值!"),
         false},
        {QT_TRANSLATE_NOOP("FrmchSet", "弹性模量[x1.0E5MPa]"), "TXMLText", &BoxParams::Modulus, 1,
         "#0.0##", "#0.0##", 0, "1", QT_TRANSLATE_NOOP("FrmchSet", "弹性模量不能为0值!"), false},
        {QT_TRANSLATE_NOOP("FrmchSet", "泊松比"), "PSBText", &BoxParams::Poisson, 1, "#0.0##",
         "#0.0##", 0, "0.5", QT_TRANSLATE_NOOP("FrmchSet", "泊松比不能为0值!"), false},
    };
    for (const BridgeColumn& d : columns)
        spec.columns.push_back(Column(d));
    // The modulus column is a third wider and the Poisson's ratio column a third narrower.
    spec.adjustWidths = [](std::vector<int>& widths) {
        const double w = widths[4];
        widths[4] = static_cast<int>(RoundHalfEven(4 * w / 3));
        widths[5] = static_cast<int>(RoundHalfEven(2 * w / 3));
    };
    return spec;
}

}  // namespace zt
