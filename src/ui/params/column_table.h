#pragma once
// What a parameter grid is made of, column by column: the header, how a cell shows its
// field, the editor laid over the cell, the keys it takes, the test of a committed
// value and how the value is written. The three tabs only describe their columns; the
// in-cell editing that uses these tables is written once (CellEditing).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/box_params.h"

namespace zt {

enum class EditorKind {
    None,
    Text,       // a text box; Enter commits
    List,       // a drop-down list; picking an item commits
    TypedList,  // a list with a typing field: a pick or Enter on typed text commits
};

enum class KeySet {
    Any,
    Digits,          // digits and Backspace
    Unsigned,        // digits, Backspace and "."
    SignedUnsigned,  // digits, Backspace, "." and "-"
};

// Where a cell's value lives: the box record and the point entry (entry 0 stands for the
// whole box in compact mode and in the box grid).
struct CellSource {
    const BoxParams& box;
    int boxNo;
    int entry;
    bool expanded;
};

// A committed value as the tests and the writers see it.
struct CellInput {
    QString text;      // the editor's text trimmed, or the picked item's text trimmed
    double value = 0;  // LeadingValue of the text
    int item = -1;     // position of the picked item; -1 for typed text
};

struct ColumnSpec {
    QString header;
    QString expandedHeader;  // header in expanded mode, when it differs
    EditorKind editor = EditorKind::None;
    QString editorName;  // object name; columns that name the same editor share it
    KeySet keys = KeySet::Any;
    int maxLength = 0;  // text editors; 0: no limit
    QStringList items;  // list editors
    QString designText;
    double fontPoints = 0;    // 0: the dialog's font
    bool statusHint = false;  // getting the focus puts the Enter hint into the status bar
    std::function<QString(const CellSource&)> show;
    // The message that refuses a committed value; empty when it is accepted.
    std::function<QString(const CellInput&)> refuse;
    std::function<void(BoxParams& box, int entry, const CellInput&)> write;
};

// How a refused value is reported.
enum class RefusalStyle {
    HideAndInform,  // the editor is hidden; an information box with OK
    KeepOpen,       // an error box with OK and Cancel; the editor stays open with its text
};

struct GridSpec {
    QString name;    // object name of the grid
    int scrollRoom;  // width kept for the vertical scroll bar, twips
    // The box grid: always one row per working box, box-wide fields, no modes; a text
    // commit leaves the current cell where it is.
    bool boxFields = false;
    RefusalStyle refusal = RefusalStyle::KeepOpen;
    int fillerTag = -1;  // tag of the rows that only make up the row count
    std::vector<ColumnSpec> columns;
    // Widths after the shared rule gave every column the same (twips), when a grid
    // wants some columns wider than others.
    std::function<void(std::vector<int>& widths)> adjustWidths;
};

// The three tabs.
[[nodiscard]] GridSpec BoxGridSpec();      // MSFlexGrid3, "机箱特性"
[[nodiscard]] GridSpec ChannelGridSpec();  // MSFlexGrid1, "测点特性"
[[nodiscard]] GridSpec BridgeGridSpec();   // MSFlexGrid2, "电桥与试件"

// Building blocks of the tabs' tables; the caller adds show, refuse and write.
[[nodiscard]] ColumnSpec TextColumn(const QString& header, const char* editor, KeySet keys,
                                    int maxLength = 0);
[[nodiscard]] ColumnSpec ListColumn(const QString& header, const char* editor,
                                    const QStringList& items);
// Column 0 of the channel and bridge grids: "3号机箱" rows, or "3-4" rows when expanded.
[[nodiscard]] ColumnSpec PointLabelColumn();

// The test of a value bound for a float field: refused when the float cannot hold it,
// and with zeroMessage when it is (or only becomes, in the float) zero; a zero would
// make the next start throw the whole table away. An empty zeroMessage lets 0 pass.
[[nodiscard]] QString RefuseFloat(double stored, const QString& zeroMessage);

// Texts the tabs share.
[[nodiscard]] QString EnterHint();                           // "输入数据后按回车有效!"
[[nodiscard]] QString OutOfRangeMessage();                   // a number too large for its field
[[nodiscard]] QString PointLabel(const CellSource& source);  // "3号机箱" or "3-4"

}  // namespace zt
