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
#include "stored_samples.h"
#include "workbook_check.h"
#include "workbook_rows.h"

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
        if (book_) lxw_workbook_free(book_);
        if (!name_.isEmpty()) (void)std::remove(name_.constData());
    }
    PartialWorkbook(const PartialWorkbook&) = delete;
    PartialWorkbook& operator=(const PartialWorkbook&) = delete;

    [[nodiscard]] lxw_workbook* Book() const { return book_; }

    // Writes the workbook out and puts it in the target's place.
    [[nodiscard]] bool Finish(const QString& target) {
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

bool WriteRow(lxw_worksheet* sheet, lxw_row_t row, const WorkbookRow& cells,
              NumberFormats& formats) {
    for (size_t c = 0; c < cells.size(); ++c) {
        const WorkbookCell& cell = cells[c];
        const auto col = static_cast<lxw_col_t>(c);
        lxw_error written = LXW_NO_ERROR;
        if (cell.IsNumber()) {
            lxw_format* format = formats.For(cell.format);
            if (!format) return false;
            written = worksheet_write_number(sheet, row, col, cell.number, format);
        } else if (!cell.text.isEmpty()) {  // an empty cell is not written at all
            written =
                worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), nullptr);
        }
        if (written != LXW_NO_ERROR) return false;
    }
    return true;
}

WorkbookRow TextRow(const QStringList& texts) {
    WorkbookRow row;
    for (const QString& t : texts)
        row.push_back(WorkbookCell::Text(t));
    return row;
}

bool SetWidths(lxw_worksheet* sheet, bool rosettes) {
    bool ok = worksheet_set_column(sheet, 0, 0, kTimeWidth, nullptr) == LXW_NO_ERROR;
    const lxw_col_t firstValue = rosettes ? 1 : 2;
    if (!rosettes)
        ok = ok && worksheet_set_column(sheet, 1, 1, kNoteWidth, nullptr) == LXW_NO_ERROR;
    return ok && worksheet_set_column(sheet, firstValue, kLastWideColumn, kValueWidth, nullptr) ==
                     LXW_NO_ERROR;
}

WorkbookRow HeadOf(int box, const BoxParams& params, bool rosettes) {
    if (!rosettes) return TextRow(PointSheetHead(box, params));
    return TextRow(HasRosetteSheet(params) ? RosetteSheetHead(params) : QStringList());
}

WorkbookRow RowOf(const AppContext& sample, int box, bool rosettes, DisplayModeCode mode) {
    const auto b = static_cast<size_t>(box);
    const BoxParams& params = sample.BoxTable[b];
    if (!rosettes) return PointSheetRow(params, sample.SampleBlocks[b], mode, sample.DotString);
    return HasRosetteSheet(params) ? RosetteSheetRow(box, params, sample.SampleBlocks[b])
                                   : WorkbookRow();
}

ExportStatus FillWorkbook(const AppContext& ctx, lxw_workbook* book, DisplayModeCode mode,
                          const StatusSink& status) {
    // Dated by its data rather than by the clock, the same test gives the same workbook
    // byte for byte, whenever and wherever it is exported.
    lxw_doc_properties properties{};
    properties.created =
        static_cast<time_t>(QFileInfo(ctx.TestFileName).lastModified().toSecsSinceEpoch());
    if (workbook_set_properties(book, &properties) != LXW_NO_ERROR)
        return ExportStatus::WriteFailed;
    const bool rosettes = mode == DisplayModeCode::Rosettes;
    NumberFormats formats(book);
    std::vector<lxw_worksheet*> sheets;
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int box = WorkingBox(ctx, i);
        lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(box).toUtf8().constData());
        if (!sheet || !SetWidths(sheet, rosettes) ||
            !WriteRow(sheet, 0, HeadOf(box, ctx.BoxTable[static_cast<size_t>(box)], rosettes),
                      formats))
            return ExportStatus::WriteFailed;
        sheets.push_back(sheet);
    }
    // Rows go out in order within each sheet, which is all the constant-memory writer
    // asks for: every sample is read once and lands in all sheets.
    return ForEachStoredSample(
        ctx,
        [&](const AppContext& sample, int s) {
            for (int i = 0; i < sample.WorkingBoxCount; ++i)
                if (!WriteRow(sheets[static_cast<size_t>(i)], static_cast<lxw_row_t>(s),
                              RowOf(sample, WorkingBox(sample, i), rosettes, mode), formats))
                    return ExportStatus::WriteFailed;
            return ExportStatus::Ok;
        },
        status);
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
