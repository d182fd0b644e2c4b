#include "workbook_export.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>

#include "export_file.h"
#include "leftover_parts.h"
#include "workbook_check.h"
#include "workbook_rows.h"
#include "workbook_sheets.h"

namespace zt {
namespace {

constexpr double kTimeWidth = 20;
constexpr double kNoteWidth = 24;
constexpr double kValueWidth = 11;
constexpr lxw_col_t kLastWideColumn = 160;

// libxlsxwriter prints its doubles (column widths, margins, number cells) with printf,
// which follows the locale Qt took from the environment: under de_DE a width comes out
// "20,7109375" and strict readers refuse the file. The C numeric locale is put in force
// on the writing thread alone, for as long as the workbook is being written.
class CNumbersOnThisThread {
  public:
    CNumbersOnThisThread() {
        const locale_t current = duplocale(uselocale(static_cast<locale_t>(nullptr)));
        if (current) c_ = newlocale(LC_NUMERIC_MASK, "C", current);
        if (c_) {
            previous_ = uselocale(c_);
        } else if (current) {
            freelocale(current);
        }
    }
    ~CNumbersOnThisThread() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

  private:
    locale_t c_ = nullptr;
    locale_t previous_ = nullptr;
};

// libxlsxwriter (1.1.4) closes a constant-memory sheet's scratch file only as it copies
// the sheet's rows into the workbook at workbook_close. The file of a sheet without a
// cell (the rosette sheet of a box without rosettes), and that of every sheet of a
// workbook freed unwritten after a failed export, stayed open, its rows on the disk, for
// as long as the program ran: one descriptor per such sheet and export.
enum class ScratchFiles { OfEmptySheets, All };

void CloseScratchFiles(lxw_workbook* book, ScratchFiles which) {
    lxw_worksheet* sheet = nullptr;
    LXW_FOREACH_WORKSHEET(sheet, book) {
        const bool empty = sheet->dim_rowmin == LXW_ROW_MAX;  // the library's own test
        if (!sheet->optimize_tmpfile || (which == ScratchFiles::OfEmptySheets && !empty)) continue;
        // The sheet writes its rows through the same stream.
        if (sheet->file == sheet->optimize_tmpfile) sheet->file = nullptr;
        (void)std::fclose(sheet->optimize_tmpfile);
        sheet->optimize_tmpfile = nullptr;
    }
}

// The workbook being written under a passing name beside its target. Whatever way the
// export ends, nothing but a complete workbook is left behind.
class PartialWorkbook {
  public:
    explicit PartialWorkbook(const QString& target) {
        // Only the unique name is wanted: the writer creates the file itself, with the
        // permissions any new file gets.
        const QFileInfo info(target);
        RemoveLeftoverParts(info.absolutePath());
        QTemporaryFile reserve(PartialWorkbookTemplate(target));
        if (!reserve.open()) return;
        name_ = QFile::encodeName(reserve.fileName());
        reserve.close();
        // Large exports keep their worksheet data in temporary files: beside the
        // workbook, where there is room for it, rather than in a /tmp that may live in
        // memory.
        folder_ = QFile::encodeName(info.absolutePath());
        lxw_workbook_options options{LXW_TRUE, folder_.data(), LXW_FALSE};
        book_ = workbook_new_opt(name_.constData(), &options);
    }
    ~PartialWorkbook() {
        if (book_) {
            CloseScratchFiles(book_, ScratchFiles::All);
            lxw_workbook_free(book_);
        }
        if (!name_.isEmpty()) (void)std::remove(name_.constData());
    }
    PartialWorkbook(const PartialWorkbook&) = delete;
    PartialWorkbook& operator=(const PartialWorkbook&) = delete;

    [[nodiscard]] lxw_workbook* Book() const { return book_; }

    // Writes the workbook out and puts it in the target's place.
    [[nodiscard]] bool Finish(const QString& target) {
        CloseScratchFiles(book_, ScratchFiles::OfEmptySheets);
        const lxw_error closed = workbook_close(book_);  // frees the workbook in any case
        book_ = nullptr;
        if (closed != LXW_NO_ERROR || !WorkbookReadsBack(QFile::decodeName(name_))) return false;
        if (std::rename(name_.constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        name_.clear();
        return true;
    }

  private:
    QByteArray name_;
    QByteArray folder_;
    lxw_workbook* book_ = nullptr;
};

// The number formats of a workbook, each added once.
class NumberFormats {
  public:
    explicit NumberFormats(lxw_workbook* book) : book_(book) {}

    // Null for a text cell, or when the workbook refused the format.
    [[nodiscard]] lxw_format* For(const QString& code) {
        if (code.isEmpty()) return nullptr;
        if (lxw_format* known = formats_.value(code)) return known;
        lxw_format* format = workbook_add_format(book_);
        if (format) format_set_num_format(format, code.toUtf8().constData());
        formats_.insert(code, format);
        return format;
    }

  private:
    lxw_workbook* book_;
    QHash<QString, lxw_format*> formats_;
};

// The format of each column as the row before had it: a column keeps its format from row
// to row, which spares a look-up for most of the millions of cells.
class ColumnFormats {
  public:
    explicit ColumnFormats(NumberFormats& formats) : formats_(formats) {}

    [[nodiscard]] lxw_format* For(size_t column, const QString& code) {
        if (column >= last_.size()) last_.resize(column + 1);
        Last& last = last_[column];
        if (!last.format || last.code != code) last = {code, formats_.For(code)};
        return last.format;
    }

  private:
    struct Last {
        QString code;
        lxw_format* format = nullptr;
    };
    NumberFormats& formats_;
    std::vector<Last> last_;
};

bool SetWidths(lxw_worksheet* sheet, bool rosettes) {
    bool ok = worksheet_set_column(sheet, 0, 0, kTimeWidth, nullptr) == LXW_NO_ERROR;
    const lxw_col_t firstValue = rosettes ? 1 : 2;
    if (!rosettes)
        ok = ok && worksheet_set_column(sheet, 1, 1, kNoteWidth, nullptr) == LXW_NO_ERROR;
    return ok && worksheet_set_column(sheet, firstValue, kLastWideColumn, kValueWidth, nullptr) ==
                     LXW_NO_ERROR;
}

// The sheets as libxlsxwriter's worksheets: number cells with their formats, text cells
// in UTF-8, empty cells not written at all.
class WorksheetSink final : public WorkbookSink {
  public:
    explicit WorksheetSink(lxw_workbook* book) : book_(book), formats_(book), columns_(formats_) {}

    bool AddSheet(const QString& name, bool rosettes) override {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, name.toUtf8().constData());
        if (!sheet || !SetWidths(sheet, rosettes)) return false;
        sheets_.push_back(sheet);
        return true;
    }

    bool WriteRow(size_t sheet, int row, const WorkbookRow& cells) override {
        if (sheet >= sheets_.size()) return false;
        for (size_t c = 0; c < cells.size(); ++c)
            if (!WriteCell(sheets_[sheet], static_cast<lxw_row_t>(row), c, cells[c])) return false;
        return true;
    }

  private:
    bool WriteCell(lxw_worksheet* sheet, lxw_row_t row, size_t c, const WorkbookCell& cell) {
        const auto col = static_cast<lxw_col_t>(c);
        if (cell.IsNumber()) {
            lxw_format* format = columns_.For(c, cell.format);
            return format &&
                   worksheet_write_number(sheet, row, col, cell.number, format) == LXW_NO_ERROR;
        }
        if (cell.text.isEmpty()) return true;
        return worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), nullptr) ==
               LXW_NO_ERROR;
    }

    lxw_workbook* book_;
    NumberFormats formats_;
    ColumnFormats columns_;
    std::vector<lxw_worksheet*> sheets_;
};

ExportStatus FillWorkbook(const AppContext& ctx, lxw_workbook* book, DisplayModeCode mode,
                          const StatusSink& status) {
    // Dated by its data rather than by the clock, the same test gives the same workbook
    // byte for byte, whenever and wherever it is exported.
    lxw_doc_properties properties{};
    properties.created =
        static_cast<time_t>(QFileInfo(ctx.TestFileName).lastModified().toSecsSinceEpoch());
    if (workbook_set_properties(book, &properties) != LXW_NO_ERROR)
        return ExportStatus::WriteFailed;
    WorksheetSink sink(book);
    return FillSheets(ctx, sink, mode, status);
}

}  // namespace

ExportStatus ExportSpreadsheet(const AppContext& ctx, const QString& chosenPath,
                               DisplayModeCode mode, const StatusSink& status) {
    if (!WorkingListValid(ctx)) return ExportStatus::ReadFailed;
    const QString path = WorkbookPath(chosenPath);
    if (!MayReplace(path)) return ExportStatus::WriteFailed;
    const CNumbersOnThisThread cNumbers;
    PartialWorkbook part(path);
    if (!part.Book()) return ExportStatus::WriteFailed;
    const ExportStatus filled = FillWorkbook(ctx, part.Book(), mode, status);
    if (filled != ExportStatus::Ok) return filled;
    return part.Finish(path) ? ExportStatus::Ok : ExportStatus::WriteFailed;
}

}  // namespace zt
