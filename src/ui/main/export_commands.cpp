/*
 * Carries out the export and print menu items. The constructor ties each item to a method, which
 * asks the operator through dialogs_ and then hands the window's context or the window itself to
 * an export or print function. One printer object is shared: the set-up dialog changes it,
 * printing uses it, and the PDF output taken when no printer exists borrows its page layout.
 * Override cursors are set only around the writing, never while a question is open.
 */
#include "export_commands.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <functional>
#include <vector>

#include "export/csv_export.h"
#include "export/text_export.h"
#include "export/workbook_export.h"
#include "export/workbook_rows.h"
#include "main_window.h"
#include "model/app_context.h"
#include "print_grid.h"

namespace zt {
std::optional<ExportTarget> WidgetExportDialogs::AskExportFile(QWidget* parent, bool all,
                                                               const QString& folder) {
    QFileDialog dlg(parent, ExportCommands::tr("请指定转换文件存储路径和名称"), folder);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    struct Type {
        QString filter;
        QString suffix;
        ExportFileType type;
    };
    // The order is shared with filters, so an index found there picks the type and suffix here.
    // Without all, CSV has index 2; with all, the workbook takes 2 and CSV moves to 3.
    std::vector<Type> types{
        {ExportCommands::tr("文本文件(*.TXT *.txt)"), QStringLiteral("TXT"), ExportFileType::Text},
        {ExportCommands::tr("Word文件(*.DOC *.doc)"), QStringLiteral("DOC"), ExportFileType::Word}};
    if (all)
        types.push_back({ExportCommands::tr("Excel文件(*.xlsx)"), QStringLiteral("xlsx"),
                         ExportFileType::Workbook});
    types.push_back(
        {ExportCommands::tr("CSV文件(*.csv)"), QStringLiteral("csv"), ExportFileType::Csv});
    QStringList filters;
    for (const Type& t : types)
        filters << t.filter;
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.first());
    dlg.setDefaultSuffix(types.front().suffix);
    // Keeps the default suffix in step with the chosen filter, so that a name typed without an
    // ending gets the right one. Both lists are captured by reference and must keep their order
    // while the dialog runs.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&](const QString& filter) {
        // An unknown filter gives -1, which becomes 0, the text type.
        const auto i = std::max<qsizetype>(0, filters.indexOf(filter));
        dlg.setDefaultSuffix(types[static_cast<size_t>(i)].suffix);
    });
    dlg.selectFile(QStringLiteral("*.TXT"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    // The filter decides the type, not the ending typed: a name ending in .csv under the text
    // filter is still exported as text.
    const auto i = std::max<qsizetype>(0, filters.indexOf(dlg.selectedNameFilter()));
    return ExportTarget{dlg.selectedFiles().first(), types[static_cast<size_t>(i)].type};
}

bool WidgetExportDialogs::HasPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool WidgetExportDialogs::RunPrintSetup(QWidget* parent, QPrinter& printer) {
    QPrintDialog dlg(&printer, parent);
    // Set-up only: which printer and how; what to print is always the grid.
    dlg.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    return dlg.exec() == QDialog::Accepted;
}

QString WidgetExportDialogs::AskPdfName(QWidget* parent, const QString& folder) {
    QFileDialog dlg(parent, ExportCommands::tr("保存为PDF文件"), folder,
                    ExportCommands::tr("PDF文件(*.pdf *.PDF)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets this one: "test" becomes "test.pdf".
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

// The menu items must exist before this runs, because an item that is not found is skipped without
// a message. The window is the QObject parent and deletes this object. ownDialogs_ has to stay
// declared before dialogs_, which takes its pointer.
ExportCommands::ExportCommands(MainWindow& window)
    : QObject(&window),
      window_(window),
      ownDialogs_(std::make_unique<WidgetExportDialogs>()),
      dialogs_(ownDialogs_.get()),
      printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("ExportCommands"));
    const struct {
        const char* item;
        std::function<void()> run;
    } items[] = {
        {"DataToText(0)", [this] { DataToText(0); }},
        {"DataToText(1)", [this] { DataToText(1); }},
        {"PrinterSet", [this] { PrinterSetupCommand(); }},
        {"FilePrint", [this] { PrintCommand(); }},
    };
    // The connection keeps its own copy of the function, so the table may end with the
    // constructor.
    for (const auto& it : items)
        if (QAction* a = window_.MenuItem(QString::fromLatin1(it.item)))
            connect(a, &QAction::triggered, this, it.run);
}

ExportCommands::~ExportCommands() = default;

// Takes no ownership: the object passed in must live until it is replaced or no command can use it
// any more.
void ExportCommands::SetDialogs(ExportDialogs* dialogs) {
    dialogs_ = dialogs ? dialogs : ownDialogs_.get();
}

MsgAnswer ExportCommands::Ask(const QString& text, const QString& title, MsgIcon icon,
                              MsgButtons buttons, MsgAnswer preset) {
    return window_.Panel().ShowMessage({text, title, icon, buttons, preset});
}

// Only k == 1 sets all, which adds the workbook type to the dialog and is passed on to the text
// and CSV exports.
void ExportCommands::DataToText(int k) {
    const AppContext& ctx = window_.Context();
    const bool all = k == 1;
    const std::optional<ExportTarget> target =
        dialogs_->AskExportFile(&window_, all, ctx.DataFolder);
    if (!target || target->path.isEmpty()) return;
    // Leaves before the wait cursor is set, because ExportWorkbook may still have to ask about
    // replacing a file.
    if (all && target->type == ExportFileType::Workbook) return ExportWorkbook(target->path);
    const StatusSink status = [this](const QString& t) { window_.Panel().SetStatusText(t); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The Word type gets the same plain text.
    const ExportStatus written = target->type == ExportFileType::Csv
                                     ? ExportCsv(ctx, target->path, ctx.DisplayMode, all, status)
                                     : ExportText(ctx, target->path, ctx.DisplayMode, all, status);
    // Each override cursor needs its own restore, and it comes before the failure message so that
    // the operator does not answer under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (written != ExportStatus::Ok)
        (void)Ask(tr("转换失败！"), tr("警告"), MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok);
}

void ExportCommands::ExportWorkbook(const QString& path) {
    const AppContext& ctx = window_.Context();
    // The replace question and the closing message use this name, while the export gets the path
    // as typed; both hold only as long as the export arrives at the same name.
    const QString book = WorkbookPath(path);
    // The dialog asked about the name typed; the workbook may have another one.
    if (book != path && QFileInfo::exists(book) &&
        Ask(tr("%1 已存在。\n要替换它吗?").arg(QFileInfo(book).fileName()), tr("确认另存为"),
            MsgIcon::Exclamation, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportStatus status = ExportSpreadsheet(
        ctx, path, ctx.DisplayMode, [this](const QString& t) { window_.Panel().SetStatusText(t); });
    QApplication::restoreOverrideCursor();
    if (status != ExportStatus::Ok) {
        (void)Ask(tr("转换失败！"), tr("警告"), MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok);
        // Without this return the status line would report a saved workbook after a failure.
        return;
    }
    window_.Panel().SetStatusText(ExportDoneText() + u' ' + tr("工作簿已保存为 %1").arg(book));
}

void ExportCommands::PrinterSetupCommand() {
    if (!dialogs_->HasPrinter()) {
        (void)Ask(tr("打印机不存在或未安装相应驱动程序"), QString(), MsgIcon::Critical,
                  MsgButtons::Ok, MsgAnswer::Ok);
        return;
    }
    (void)dialogs_->RunPrintSetup(&window_, printer_);
}

void ExportCommands::PrintCommand() {
    // Asked at each print, not once at the start, so the PDF way is taken only while the system
    // lists no printer.
    if (!dialogs_->HasPrinter()) return PrintToPdf();
    if (!PrintDataGrid(window_, printer_))
        (void)Ask(tr("打印机不存在或未安装相应驱动程序"), QString(), MsgIcon::Critical,
                  MsgButtons::Ok, MsgAnswer::Ok);
}

void ExportCommands::PrintToPdf() {
    if (Ask(tr("没有找到打印机。要把打印内容保存为PDF文件吗?"), QString(), MsgIcon::Question,
            MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
        return;
    const QString path = dialogs_->AskPdfName(&window_, window_.Context().DataFolder);
    if (path.isEmpty()) return;
    // A printer of its own, so that the PDF format and file name do not stay in printer_ and turn
    // later printouts into files.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // Carries over the paper size, orientation and margins held by the shared printer.
    pdf.setPageLayout(printer_.pageLayout());
    pdf.setOutputFileName(path);
    if (PrintDataGrid(window_, pdf))
        window_.Panel().SetStatusText(tr("打印内容已保存为 %1").arg(path));
    else
        (void)Ask(tr("%1 无法写入。").arg(path), tr("警告"), MsgIcon::Critical, MsgButtons::Ok,
                  MsgAnswer::Ok);
}

}  // namespace zt
