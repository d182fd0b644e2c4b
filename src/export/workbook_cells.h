#pragma once
// The cells of the workbook export. A value the other exports write as a number text is
// a number here, with the number format that shows that same text, so that spreadsheets
// can compute with it; sample times are date-time cells to the second. "nobalance",
// "overflow", the notes and the heads stay texts.

#include <QString>
#include <vector>

#include "compute/date_format.h"
#include "model/app_context.h"

namespace zt {

struct WorkbookCell {
    QString text;  // a text cell; nothing is written when it is empty and format too
    double number = 0;
    QString format;  // the number format of a number cell; empty for a text

    [[nodiscard]] bool IsNumber() const { return !format.isEmpty(); }
    [[nodiscard]] static WorkbookCell Text(const QString& text) { return {text, 0, {}}; }
};
using WorkbookRow = std::vector<WorkbookCell>;

// Spreadsheets count days from 30 December 1899 as OLE dates do: the stored time to the
// nearest second with `format` ("yyyy/m/d hh:mm:ss"), or its text in `pattern` when it
// is no date.
[[nodiscard]] WorkbookCell DateCell(double oleDate, const QString& format, DatePattern pattern);

// A value whose text `shown` was made with a digit pattern ("0", "#0.0#", a DotString): a
// number with that pattern as its format. Patterns with text around their digits, and
// values that are no finite number, stay the text.
[[nodiscard]] WorkbookCell PatternCell(float value, const QString& pattern, const QString& shown);
// A stress and its FormatScientific text: a number shown "0.0E-00" (20 is 2.0E01, 0 is
// 0.0E00); a mantissa that rounded up to 10.0 (996 is 10.0E02), which no scientific
// format writes, keeps its text as the format's literal.
[[nodiscard]] WorkbookCell ScientificCell(float value, const QString& shown);

}  // namespace zt
