// The check of a workbook's XML parts: what it takes as a complete part, what it
// refuses, that where the inflating cuts the bytes changes nothing, and that it refuses
// whatever Qt's XML reader finds not well-formed in the parts of a real workbook.

#include "export/workbook_xml.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <string>

#include "export/workbook_export.h"
#include "export_fixture.h"

namespace zt {
namespace {

using namespace zt::testing;

// The declaration in the form the check expects. The cases below want it refused when a blank
// stands before it, and want a shorter declaration refused too.
const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Feeds the text to one fresh check in consecutive pieces, so whatever the check has to remember
// must survive from one Add to the next. Five bytes at a piece size of 2 arrive as 2, 2 and 1,
// since substr stops at the end. The piece size must be above 0, or the loop would not move on. An
// empty text makes no Add at all, and Complete is then asked of an untouched check.
bool CompleteInPieces(std::string_view xml, size_t pieceSize) {
    XmlPartCheck check;
    for (size_t at = 0; at < xml.size(); at += pieceSize)
        check.Add(xml.substr(at, pieceSize));
    return check.Complete();
}

// One text and the verdict it must get; the words in why are printed when the verdict differs.
struct Case {
    const char* why;
    std::string xml;
    bool complete;
};

// The check is stricter than well-formedness: comments, CDATA and "1,5" in a number cell are good
// XML and still have to be refused. A cell counts as a number with no t or with t="n", while t="s"
// may hold "ab". In new cases mind that a \x escape swallows every hex digit after it; here a
// backslash, a blank or '<' ends each one.
const Case kCases[] = {
    {"the writer's declaration and an empty root", kDeclaration + "<a/>\n", true},
    {"no declaration", "<a>x</a>", true},
    {"attributes, blanks around '=', references", "<a b = \"1\" c='x&lt;'>t&amp;&#65;&#x42;</a>",
     true},
    {"nested and empty elements", "<a><b></b><b/>\n<c>x]]y</c></a>", true},
    {"UTF-8 text", "<a>\xE9\x87\x87\xE6\xA0\xB7 \xF0\x9F\x98\x80</a>", true},
    {"declared prefixes", "<r xmlns=\"d\" xmlns:p=\"u\"><p:b p:x=\"1\" x=\"2\"/></r>", true},
    {"numbers in cells and attributes",
     "<s><col width=\"20.7109375\"/><c r=\"A1\"><v>-1.5E-3</v></c><c t=\"s\"><v>ab</v></c></s>",
     true},
    {"a root left open", "<a><b/>", false},
    {"nothing", "", false},
    {"a cut-off tag", "<a><b/></a", false},
    {"crossed elements", "<a><b></a></b>", false},
    {"an end tag alone", "</a>", false},
    {"a second root", "<a/><b/>", false},
    {"text before the root", "x<a/>", false},
    {"text after the root", "<a/>x", false},
    {"an attribute twice", "<a b=\"1\" b=\"2\"/>", false},
    {"an attribute twice through two prefixes",
     "<r xmlns:p=\"u\" xmlns:q=\"u\"><e p:x=\"1\" q:x=\"2\"/></r>", false},
    {"an undeclared element prefix", "<p:a/>", false},
    {"an undeclared attribute prefix", "<a p:x=\"1\"/>", false},
    {"a prefix out of its scope", "<r><e xmlns:p=\"u\"/><p:e/></r>", false},
    {"a prefix bound to the namespace of declarations",
     "<r xmlns:p=\"http://www.w3.org/2000/xmlns/\"/>", false},
    {"the default namespace bound to that of xml",
     "<r xmlns=\"http://www.w3.org/XML/1998/namespace\"/>", false},
    {"an undeclared entity", "<a>&nbsp;</a>", false},
    {"an unended reference", "<a>&amp b</a>", false},
    {"a reference to no character", "<a>&#0;</a>", false},
    {"a control character", "<a>\x01</a>", false},
    {"a cut-off UTF-8 character", "<a>\xE9\x87</a>", false},
    {"an overlong UTF-8 form", "<a>\xC0\xAF</a>", false},
    {"a surrogate in UTF-8", "<a>\xED\xA0\x80</a>", false},
    {"'<' in an attribute", "<a b=\"<\"/>", false},
    {"an unquoted attribute", "<a b=1/>", false},
    {"attributes without a blank between", "<a b=\"1\"c=\"2\"/>", false},
    {"']]>' in text", "<a>]]></a>", false},
    {"a name with two colons", "<r xmlns:p=\"u\"><p:a:b/></r>", false},
    {"a comment, which the writer never writes", "<!-- c --><a/>", false},
    {"CDATA, which the writer never writes", "<a><![CDATA[x]]></a>", false},
    {"another declaration than the writer's", "<?xml version=\"1.0\"?><a/>", false},
    {"the declaration after a blank", " " + kDeclaration + "<a/>", false},
    {"a comma decimal in a number cell", "<s><c><v>1,5</v></c></s>", false},
    {"a number cell of type n", "<s><c t=\"n\"><v>x</v></c></s>", false},
    {"an empty number cell value", "<s><c><v/></c></s>", false},
    {"a comma decimal in a width", "<s><col width=\"20,5\"/></s>", false},
    {"a comma decimal in a prefixed cell", "<x:c xmlns:x=\"u\"><x:v>1,5</x:v></x:c>", false},
};

TEST(XmlPartCheckTest, TakesWholePartsAndRefusesTheRest) {
    for (const Case& c : kCases) {
        // A piece longer than the text hands it over in a single Add.
        EXPECT_EQ(CompleteInPieces(c.xml, c.xml.size() + 1), c.complete) << c.why;
        // Wherever the inflating cuts the bytes.
        for (const size_t size : {1, 2, 3, 5, 7})
            EXPECT_EQ(CompleteInPieces(c.xml, size), c.complete) << c.why << ", pieces of " << size;
        // Both parts hold at least one byte: "<a/>x", with 5 bytes, is cut after 1, 2, 3 and 4.
        // Each place is thus tried as the sole boundary, also inside a tag name, a reference or a
        // UTF-8 character.
        for (size_t cut = 1; cut < c.xml.size(); ++cut) {
            XmlPartCheck check;
            check.Add(std::string_view(c.xml).substr(0, cut));
            check.Add(std::string_view(c.xml).substr(cut));
            EXPECT_EQ(check.Complete(), c.complete) << c.why << ", cut at " << cut;
        }
    }
}

// Qt's verdict as the read-back took it before: complete when the root element has
// closed and no error but the want of more data stopped the reader.
bool QtReadsWhole(const std::string& xml) {
    QXmlStreamReader reader;
    reader.addData(QByteArray::fromStdString(xml));
    // Qt reports an empty element as a start and an end, so "<a><b/></a>" takes the depth through
    // 1, 2, 1, 0 and the root counts as closed at "</a>". The depth goes down on end tokens alone,
    // because && skips the decrement for the others.
    int depth = 0;
    bool rootClosed = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) ++depth;
        if (token == QXmlStreamReader::EndElement && --depth == 0) rootClosed = true;
    }
    // The closed root is needed beside the error test: "<a><b/>" also stops for want of more data,
    // but with the depth still at 1.
    return rootClosed &&
           (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError);
}

// The XML parts of a workbook the export wrote, as unzip gives them.
std::vector<std::string> WrittenParts() {
    // The folder is deleted on return, so the parts are handed back as bytes in memory and not as
    // paths.
    QTemporaryDir dir;
    AppContext ctx;
    SetUpBoxes(ctx, {0, 2});
    const QString test = dir.filePath(QStringLiteral("t.TST"));
    const QString book = dir.filePath(QStringLiteral("b.xlsx"));
    // A failed store or export gives an empty list, which the caller's count of parts turns into a
    // test failure.
    if (!StoreTest(ctx, test, 3) ||
        ExportSpreadsheet(ctx, book, DisplayModeCode::Strain) != ExportStatus::Ok)
        return {};
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), book});
    list.waitForFinished();
    std::vector<std::string> parts;
    // -Z1 prints one member name per line. The empty piece behind the last newline is dropped by
    // the test of the name's ending.
    for (const QByteArray& name : list.readAllStandardOutput().split('\n')) {
        if (!name.endsWith(".xml") && !name.endsWith(".rels")) continue;
        // unzip takes the name as a pattern: "[" stands for itself only inside brackets.
        const QString pattern = QString::fromUtf8(name).replace(u'[', QStringLiteral("[[]"));
        // "[Content_Types].xml", for example, is asked for as "[[]Content_Types].xml".
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), book, pattern});
        unzip.waitForFinished();
        parts.push_back(unzip.readAllStandardOutput().toStdString());
    }
    return parts;
}

// The comparison goes one way: it fails where the check accepts what Qt refuses, and lets the
// check refuse more than Qt does.
TEST(XmlPartCheckTest, RefusesWhatQtFindsBrokenInAWrittenWorkbook) {
    const std::vector<std::string> parts = WrittenParts();
    // Without this count the loops below would pass with nothing to read, for instance where unzip
    // cannot be run.
    ASSERT_GT(parts.size(), 8u);
    for (const std::string& part : parts) {
        // The unchanged part has to satisfy Qt first, or its refusals of the changed copies would
        // prove nothing.
        ASSERT_TRUE(QtReadsWhole(part)) << part;
        for (const size_t size : {size_t{1}, size_t{100}, part.size()})
            EXPECT_TRUE(CompleteInPieces(part, size)) << part;
        // Cut off anywhere, or one byte put in its place by another.
        for (size_t at = 0; at < part.size(); ++at) {
            // The cut runs from the empty text to the part without its last byte. Qt is asked just
            // about texts the check accepted, which spares most of the parsing.
            const std::string cut = part.substr(0, at);
            EXPECT_FALSE(CompleteInPieces(cut, 64) && !QtReadsWhole(cut)) << cut;
            // Each byte added here costs one more check of the whole part for every position in
            // it. '\x80' is a UTF-8 continuation byte, which cannot stand behind an ASCII
            // character.
            for (const char other : {'<', '>', '&', '"', '/', ':', '\0', '\x80'}) {
                std::string changed = part;
                // Where the part already holds this byte the copy stays equal to it, and both
                // readers accept it.
                changed[at] = other;
                EXPECT_FALSE(CompleteInPieces(changed, changed.size()) && !QtReadsWhole(changed))
                    << changed;
            }
        }
    }
}

}  // namespace
}  // namespace zt
