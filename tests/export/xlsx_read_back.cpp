#include "xlsx_read_back.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace zt::testing {
namespace {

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
        if (xml.isStartElement() && xml.name() == u"si") strings.append(TextBelow(xml));
    }
    return strings;
}

std::pair<int, int> CellPosition(const QString& ref) {
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), col};
}

QMap<std::pair<int, int>, QString> Cells(const QByteArray& xmlBytes, const QStringList& shared) {
    QMap<std::pair<int, int>, QString> cells;
    QXmlStreamReader xml(xmlBytes);
    std::pair<int, int> at{0, 0};
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"c") {
            at = CellPosition(xml.attributes().value(QStringLiteral("r")).toString());
            type = xml.attributes().value(QStringLiteral("t")).toString();
        } else if (xml.name() == u"is") {
            cells[at] = TextBelow(xml);
        } else if (xml.name() == u"v") {
            const QString v = xml.readElementText();
            cells[at] = type == u"s" ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

}  // namespace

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

std::optional<std::vector<SheetCells>> ReadWorkbook(const QString& path) {
    const auto book = Unzip(path, QStringLiteral("xl/workbook.xml"));
    if (!book) return std::nullopt;
    const QStringList shared =
        SharedStrings(Unzip(path, QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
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
        sheet.cells = Cells(*data, shared);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace zt::testing
