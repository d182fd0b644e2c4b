#pragma once
// The export and print commands of the File menu: "数据格式转换" with its two entries,
// "打印机设置(&S)..." and "打印". Made by the main window as one of its children; tests
// find it by its object name and answer its dialogs through ExportDialogs.

#include <QObject>
#include <QPrinter>
#include <QString>
#include <memory>
#include <optional>

#include "measure/operator_panel.h"

class QWidget;

namespace zt {

class MainWindow;

enum class ExportFileType { Text, Word, Workbook, Csv };

struct ExportTarget {
    QString path;
    ExportFileType type = ExportFileType::Text;
};

// The dialogs of these commands, behind one seam.
class ExportDialogs {
  public:
    virtual ~ExportDialogs() = default;

    // The save dialog "请指定转换文件存储路径和名称" starting in `folder`: text, Word,
    // workbook (offered only with `all`) and CSV. Nothing when cancelled.
    virtual std::optional<ExportTarget> AskExportFile(QWidget* parent, bool all,
                                                      const QString& folder) = 0;
    // Whether the system has a printer to print on.
    virtual bool HasPrinter() = 0;
    // The printer set-up dialog on `printer`; false when cancelled.
    virtual bool RunPrintSetup(QWidget* parent, QPrinter& printer) = 0;
    // The name of the PDF file a printout goes to when there is no printer; empty when
    // cancelled.
    virtual QString AskPdfName(QWidget* parent, const QString& folder) = 0;
};

// The real dialogs.
class WidgetExportDialogs final : public ExportDialogs {
  public:
    std::optional<ExportTarget> AskExportFile(QWidget* parent, bool all,
                                              const QString& folder) override;
    bool HasPrinter() override;
    bool RunPrintSetup(QWidget* parent, QPrinter& printer) override;
    QString AskPdfName(QWidget* parent, const QString& folder) override;
};

class ExportCommands : public QObject {
    Q_OBJECT
  public:
    // Connects the window's menu items DataToText(0), DataToText(1), PrinterSet and
    // FilePrint (the toolbar's PrntData calls PrintCommand).
    explicit ExportCommands(MainWindow& window);
    ~ExportCommands() override;

    // Null: the real dialogs.
    void SetDialogs(ExportDialogs* dialogs);

    void DataToText(int k);
    void PrinterSetupCommand();
    void PrintCommand();

    // The printer "打印" prints on, as the set-up dialog left it.
    [[nodiscard]] QPrinter& Printer() { return printer_; }

  private:
    void ExportWorkbook(const QString& path);
    void PrintToPdf();
    MsgAnswer Ask(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                  MsgAnswer preset);

    MainWindow& window_;
    std::unique_ptr<WidgetExportDialogs> ownDialogs_;
    ExportDialogs* dialogs_;
    QPrinter printer_;
};

}  // namespace zt
