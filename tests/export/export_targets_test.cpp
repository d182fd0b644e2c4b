// Where an export may go: never over a device, a FIFO or a folder (an export is renamed
// over its target, which would replace the node by a plain file), and the partial
// workbooks of a killed export go at the next export to the same folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "export/csv_export.h"
#include "export/leftover_parts.h"
#include "export/text_export.h"
#include "export/workbook_export.h"
#include "export/workbook_rows.h"
#include "export_fixture.h"

namespace zt {
using testing::SetUpBoxes;
using testing::StoreTest;
namespace {

class ExportTargets : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetUpBoxes(ctx, {0});
        ASSERT_TRUE(
            StoreTest(ctx, dir.filePath(QStringLiteral("t.TST")), 2, [](AppContext&, int) {}));
    }
    QTemporaryDir dir;
    AppContext ctx;
};

TEST_F(ExportTargets, NoExportReplacesWhatIsNoRegularFile) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.TXT"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.TXT"));
    ASSERT_TRUE(QDir().mkdir(folder));
    using Export = std::function<ExportStatus(const QString&)>;
    const std::pair<const char*, Export> exports[] = {
        {"text",
         [&](const QString& p) { return ExportText(ctx, p, DisplayModeCode::Strain, true); }},
        {"csv", [&](const QString& p) { return ExportCsv(ctx, p, DisplayModeCode::Strain, true); }},
        {"workbook",
         [&](const QString& p) { return ExportSpreadsheet(ctx, p, DisplayModeCode::Strain); }},
    };
    for (const auto& [name, run] : exports) {
        for (const QString& target : {QStringLiteral("/dev/null"), fifo, folder}) {
            SCOPED_TRACE(std::string(name) + " to " + target.toStdString());
            // A workbook's name gets .xlsx; the node itself is what must stay.
            const QString path =
                QString::fromLatin1(name) == u"workbook" ? WorkbookPath(target) : target;
            if (path != target) continue;
            EXPECT_EQ(run(path), ExportStatus::WriteFailed);
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ExportTargets, PartialWorkbooksOfEndedExportsAreRemovedNextTime) {
    const auto make = [&](const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write("PK partial") > 0;
    };
    // No process has id 2147483646; this process is running.
    const QString dead = QStringLiteral(".old.xlsx.2147483646.Ab12Cd");
    const QString alive =
        QStringLiteral(".busy.xlsx.%1.Zz9Yy8").arg(QCoreApplication::applicationPid());
    const QString notOurs = QStringLiteral(".notes.xlsx.backup");
    for (const QString& name : {dead, alive, notOurs})
        ASSERT_TRUE(make(name));
    ASSERT_EQ(
        ExportSpreadsheet(ctx, dir.filePath(QStringLiteral("book.xlsx")), DisplayModeCode::Strain),
        ExportStatus::Ok);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(dead)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(alive)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(notOurs)));
    // And the export itself leaves nothing hidden behind.
    const QStringList left =
        QDir(dir.path()).entryList({QStringLiteral(".book.xlsx*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// Only a hidden regular file named as a part of an ended export goes; every name or node
// that only looks like one stays.
TEST_F(ExportTargets, OnlyPartsOfEndedExportsAreRemoved) {
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".old.xlsx.2147483646.Ab12Cd", true},
        {".a.b.xlsx.2147483646.000000", true},
        {".xlsx.2147483646.Ab12Cd", false},       // no workbook name
        {".old.XLSX.2147483646.Ab12Cd", false},   // not the extension the export writes
        {".old.xlsx.2147483646.Ab12C", false},    // five characters, not six
        {".old.xlsx.2147483646.Ab12Cd7", false},  // seven
        {".old.xlsx.pid.Ab12Cd", false},
        {"old.xlsx.2147483646.Ab12Cd", false},  // not hidden
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("PK partial") > 0) << c.name;
    }
    // A folder and a link of a part's name are no partial workbooks either.
    const QString folder = QStringLiteral(".dir.xlsx.2147483646.Ab12Cd");
    const QString link = QStringLiteral(".link.xlsx.2147483646.Ab12Cd");
    ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("t.TST")), dir.filePath(link)));

    RemoveLeftoverParts(dir.path());
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.name))), !c.removed)
            << c.name;
    EXPECT_TRUE(QFileInfo(dir.filePath(folder)).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath(link)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("t.TST"))));
}

}  // namespace
}  // namespace zt
