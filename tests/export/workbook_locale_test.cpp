// The workbook under the locales the program meets: Qt takes the locale from the
// environment at start, and libxlsxwriter prints its doubles through it. A comma-decimal
// locale must change nothing in the file, and a file that has the commas must not pass
// the read-back.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "export/workbook_check.h"
#include "export/workbook_export.h"
#include "export_fixture.h"

namespace zt {
namespace {

using namespace zt::testing;

// Puts a locale of the system in force for the whole process, as QCoreApplication does;
// a locale the system lacks is compiled from its sources (package "locales") into a
// folder of the test's own.
class ProcessLocale {
  public:
    ~ProcessLocale() {
        std::setlocale(LC_ALL, "C");
        if (ownFolder_) unsetenv("LOCPATH");
    }

    [[nodiscard]] bool Use(const char* name) {
        // Once the C library has failed to find a locale it does not look for it again:
        // with the folder in use, a locale is compiled before it is asked for.
        if (!ownFolder_ && std::setlocale(LC_ALL, name)) return true;
        if (std::string(name) == "C") return std::setlocale(LC_ALL, name) != nullptr;
        if (!Compile(name)) return false;
        if (!ownFolder_) setenv("LOCPATH", QFile::encodeName(folder_.path()).constData(), 1);
        ownFolder_ = true;
        return std::setlocale(LC_ALL, name) != nullptr;
    }

  private:
    bool Compile(const char* name) {
        if (!folder_.isValid()) return false;
        QString base = QString::fromLatin1(name);
        base.truncate(base.indexOf(u'.'));
        const int made = QProcess::execute(
            QStringLiteral("localedef"),
            {QStringLiteral("-i"), base, QStringLiteral("-f"), QStringLiteral("UTF-8"),
             folder_.filePath(QString::fromLatin1(name))});
        return made == 0 || made == 1;  // 1: made, with warnings
    }

    QTemporaryDir folder_;
    bool ownFolder_ = false;
};

// A half as the C library prints it under the locale in force.
std::string PrintedHalf() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return text;
}

class WorkbookLocaleTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    ProcessLocale locale_;
};

TEST_F(WorkbookLocaleTest, TheSameBytesUnderEveryLocale) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 3});
    ctx.DotString = QStringLiteral("0.00");
    ctx.BoxTable[3].BridgeMode[0] = 2;  // strain factor 0.78125: fractions
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 3));

    const struct {
        const char* locale;
        const char* half;
    } locales[] = {{"C", "0.5"}, {"de_DE.UTF-8", "0,5"}, {"zh_CN.UTF-8", "0.5"}};
    for (const DisplayModeCode mode : {DisplayModeCode::Measured, DisplayModeCode::Rosettes}) {
        QByteArray first;
        for (const auto& l : locales) {
            ASSERT_TRUE(locale_.Use(l.locale)) << l.locale;
            ASSERT_EQ(PrintedHalf(), l.half) << "the locale is not in force: " << l.locale;
            ASSERT_EQ(ExportSpreadsheet(ctx, Path("book.xlsx"), mode), ExportStatus::Ok)
                << l.locale;
            const QByteArray bytes = FileBytes(Path("book.xlsx"));
            ASSERT_FALSE(bytes.isEmpty());
            if (first.isEmpty()) first = bytes;
            EXPECT_EQ(bytes, first) << l.locale << ", mode " << static_cast<int>(mode);
            // What the writer prints stays in the file, not in the process.
            EXPECT_EQ(PrintedHalf(), l.half) << l.locale;
        }
    }
}

TEST_F(WorkbookLocaleTest, TheReadBackRefusesCommaDecimals) {
    const struct {
        const char* locale;
        bool readsBack;
    } cases[] = {{"C", true}, {"de_DE.UTF-8", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(locale_.Use(c.locale)) << c.locale;
        // Written the way a writer without the C numbers would write it.
        const QByteArray path = QFile::encodeName(Path("plain.xlsx"));
        lxw_workbook* book = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        ASSERT_EQ(worksheet_set_column(sheet, 0, 0, 20.5, nullptr), LXW_NO_ERROR);
        ASSERT_EQ(worksheet_write_number(sheet, 0, 0, 1.25, nullptr), LXW_NO_ERROR);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
        EXPECT_EQ(WorkbookReadsBack(Path("plain.xlsx")), c.readsBack) << c.locale;
    }
}

}  // namespace
}  // namespace zt
