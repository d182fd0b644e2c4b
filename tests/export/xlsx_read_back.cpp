/*
 * Turns the XML parts of a workbook into cell texts that tests can compare. ReadWorkbook first
 * builds the two tables that cells refer to by index, the shared strings and the format code of
 * each style, then follows the sheet list and has each sheet's cells filled in with their help.
 * Numbers pass through ShownNumber, which chooses the way of writing them by the form of the
 * format code. A table whose part cannot be unzipped counts as empty, while a failed workbook or
 * sheet part makes the whole result nothing.
 */
#include "xlsx_read_back.h"

#include <QDateTime>
#include <QProcess>
#include <QXmlStreamReader>
#include <cmath>

namespace zt::testing {
namespace {

// Gives nothing when unzip does not start, runs longer than 60 seconds, crashes or ends with an
// error code, as it does for a member the archive lacks. A member that is there but empty gives an
// empty array instead.
std::optional<QByteArray> Unzip(const QString& zip, const QString& member) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// The text of the current element and all text below it (a rich string's runs).
QString TextBelow(QXmlStreamReader& xml) {
    QString text;
    // The reader already stands on the element's start tag, hence 1. It is left on the matching
    // end tag, so the caller's loop goes on behind the element. The test of atEnd ends the loop
    // when that tag never comes.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) ++depth;
        if (xml.isEndElement()) --depth;
        if (xml.isCharacters()) text += xml.text();
    }
    return text;
}

QStringList SharedStrings(const QByteArray& xmlBytes) {
    QStringList strings;
    QXmlStreamReader xml(xmlBytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Cells name a string by its position, so an empty si must add an entry too, or the later
        // ones would shift.
        if (xml.isStartElement() && xml.name() == u"si") strings.append(TextBelow(xml));
    }
    return strings;
}

// Reads the letters as a number in base 26 with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28, and
// so row 12, column 28. The letters must be capitals.
std::pair<int, int> CellPosition(const QString& ref) {
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), col};
}

// The format code of each cell style (xf) of styles.xml, with the built-in codes the
// writer uses without writing them out.
QStringList StyleFormats(const QByteArray& xmlBytes) {
    QMap<int, QString> codes{
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}};
    QStringList styles;
    QXmlStreamReader xml(xmlBytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // This has to come before the skip of all but start elements, or the flag would never be
        // cleared. The flag keeps out the xf entries of cellStyleXfs, which would shift the
        // positions that cells use as style numbers.
        if (xml.isEndElement() && xml.name() == u"cellXfs") inCellXfs = false;
        if (!xml.isStartElement()) continue;
        const auto attr = [&xml](const char* name) {
            return xml.attributes().value(QString::fromLatin1(name)).toString();
        };
        if (xml.name() == u"numFmt") codes[attr("numFmtId").toInt()] = attr("formatCode");
        if (xml.name() == u"cellXfs") inCellXfs = true;
        // The code is looked up at once, so the numFmt entries must precede cellXfs, as they do in
        // the order of a styles part.
        if (inCellXfs && xml.name() == u"xf") styles.append(codes.value(attr("numFmtId").toInt()));
    }
    return styles;
}

// Position, type and style are taken from each c element and hold for the v or is inside it. A
// cell with neither adds nothing to the sheet, so Has is false for it.
void ReadCells(const QByteArray& xmlBytes, const QStringList& shared, const QStringList& styles,
               SheetCells& sheet) {
    QXmlStreamReader xml(xmlBytes);
    std::pair<int, int> at{0, 0};
    QString type;
    int style = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"c") {
            at = CellPosition(xml.attributes().value(QStringLiteral("r")).toString());
            type = xml.attributes().value(QStringLiteral("t")).toString();
            style = xml.attributes().value(QStringLiteral("s")).toInt();
        } else if (xml.name() == u"is") {
            sheet.cells[at] = TextBelow(xml);
        } else if (xml.name() == u"v") {
            const QString v = xml.readElementText();
            if (type == u"s") {
                sheet.cells[at] = shared.value(v.toInt());
            } else if (type.isEmpty() || type == u"n") {
                // General stands in when the style number lies beyond the list, as it does when
                // there are no styles.
                const QString format = styles.value(style, QStringLiteral("General"));
                sheet.numbers[at] = v.toDouble();
                sheet.formats[at] = format;
                sheet.cells[at] = ShownNumber(v.toDouble(), format);
            } else {
                sheet.cells[at] = v;
            }
        }
    }
}

// The pattern's places after the point set the most digits and its zeros the fewest. With "#0.0#"
// that is 2 and 1: 1.5 becomes "1.50" and then "1.5", while 2 stops at "2.0".
QString ShownDigits(double value, const QString& pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const auto most = static_cast<int>(fraction.size());
    const auto least = static_cast<int>(fraction.count(u'0'));
    QString text = QString::number(value, 'f', most);
    for (int cut = most; cut > least && text.endsWith(u'0'); --cut)
        text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    // A spreadsheet writes a negative value that rounds to zero "-0"; keep that visible.
    return text;
}

QString ShownScientific(double value) {
    // Zero has no logarithm to take the exponent from.
    if (value == 0) return QStringLiteral("0.0E00");
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    double mantissa = value / std::pow(10.0, exponent);
    // Rounding to one decimal can carry the mantissa to 10. For 0.00999 it is 9.99 with exponent
    // -3, which would print as "10.0E-03"; the step makes it "1.0E-02".
    if (std::fabs(std::round(mantissa * 10) / 10) >= 10) mantissa /= 10, ++exponent;
    return QString::number(mantissa, 'f', 1) + u'E' +
           (exponent < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QChar(u'0'));
}

}  // namespace

// The order of the tests matters: a quoted literal may contain a 'y' and must not be taken for a
// date.
QString ShownNumber(double value, const QString& format) {
    if (format.startsWith(u'"') && format.endsWith(u'"'))
        return (value < 0 ? QStringLiteral("-") : QString()) + format.mid(1, format.size() - 2);
    if (format == u"0.0E-00") return ShownScientific(value);
    if (format.contains(u'y')) {
        // The whole part counts days and the fraction is the time of day: 45000.5 is noon on 15
        // March 2023. Rounding to the millisecond keeps a time stored a hair too low from showing
        // the second before.
        const QDateTime moment =
            QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                .addMSecs(static_cast<qint64>(std::llround(value * 86400000.0)));
        // Qt wants M for months and m for minutes, where the format code writes m for both.
        // "yyyy/m/d hh:mm:ss" ends as "yyyy/M/d HH:mm:ss". A month is recognised between two
        // slashes or two hyphens.
        QString qtFormat = format;
        qtFormat.replace(QStringLiteral("hh"), QStringLiteral("HH"));
        qtFormat.replace(QStringLiteral("mm:"), QStringLiteral("MM:"));  // minutes, not months
        qtFormat.replace(QStringLiteral("/m/"), QStringLiteral("/M/"));
        qtFormat.replace(QStringLiteral("-mm-"), QStringLiteral("-MM-"));
        qtFormat.replace(QStringLiteral("MM:"), QStringLiteral("mm:"));
        return moment.toString(qtFormat);
    }
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as "0.3".
    if (format == u"General") return QString::number(value, 'g', 15);
    return ShownDigits(value, format);
}

// Columns without a cell give empty texts, so cells in columns 1 and 3 make a list of three. A row
// without cells gives an empty list.
QStringList SheetCells::Row(int row) const {
    int last = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.key().first == row) last = std::max(last, it.key().second);
    QStringList texts;
    for (int c = 1; c <= last; ++c)
        texts.append(At(row, c));
    return texts;
}

int SheetCells::RowCount() const {
    int last = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        last = std::max(last, it.key().first);
    return last;
}

// Sheets are matched to parts by position: the part number is one more than the sheets read so
// far, so each must be appended before the next is looked up.
std::optional<std::vector<SheetCells>> ReadWorkbook(const QString& path) {
    const auto book = Unzip(path, QStringLiteral("xl/workbook.xml"));
    if (!book) return std::nullopt;
    const QStringList shared =
        SharedStrings(Unzip(path, QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
    const QStringList styles =
        StyleFormats(Unzip(path, QStringLiteral("xl/styles.xml")).value_or(QByteArray()));
    std::vector<SheetCells> sheets;
    QXmlStreamReader xml(*book);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"sheet") continue;
        SheetCells sheet;
        sheet.name = xml.attributes().value(QStringLiteral("name")).toString();
        // The writer numbers its sheet parts in sheet order.
        const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheets.size() + 1);
        const auto data = Unzip(path, part);
        if (!data) return std::nullopt;
        ReadCells(*data, shared, styles, sheet);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace zt::testing
