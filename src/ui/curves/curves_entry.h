#pragma once
// What the main window needs of the curve window: open it, feed it each stored pass, and
// learn when it has closed.
//
//   auto* graph = new FrmGraph(ctx, settings, panel, mainWindow);  // once, parent-owned
//   connect(graph, &FrmGraph::Closed, ...);                   // release ShowGraph, uncheck menu
//   graph->Open();                                           // "显示曲线..." with CurveShown set
//   graph->close();                                          // "显示曲线..." again
//   graph->AppendCurvePoint(); graph->Draw();                // after a stored pass
//
// The window is a top-level window that stays above the others and never blocks the main
// window. Every Open() starts from the opening settings; nothing of an earlier opening
// survives. Closing it by any road (its own button, its close box, close()) releases the
// curve buffer, clears AppContext::CurveShown and emits Closed() once.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace zt {

struct AppContext;
class CurveBuffer;
class OperatorPanel;
class SettingsStore;
class FrmGraphPrivate;

class FrmGraph : public QWidget {
    Q_OBJECT

  public:
    // The settings give the alarm colours of the limit lines; entries that are not numbers
    // are told through the panel.
    FrmGraph(AppContext& ctx, const SettingsStore& settings, OperatorPanel& panel,
             QWidget* parent = nullptr);
    ~FrmGraph() override;

    // Resets every setting, fills the channel lists from the working boxes, presets curve 0
    // to the first balanced point, shows the window and sets CurveShown.
    void Open();
    [[nodiscard]] bool IsOpen() const;

    // Stores point SampleCount - 1 of every curve from the current SampleBlocks; does
    // nothing while the window is closed.
    void AppendCurvePoint();
    // Refills the curve buffer from every sample stored in the test file.
    void RebuildCurves();
    // The draw button "绘图曲线(&D)": scales the axes and draws the ticked curves.
    void Draw();

    // The points drawn; null while the window is closed.
    [[nodiscard]] const CurveBuffer* Buffer() const;

    // Printing with no printer installed writes a PDF file instead; this asks for its
    // name (empty: print nothing). The default asks with a file dialog.
    using PdfNameChooser = std::function<QString()>;
    void SetPdfNameChooser(PdfNameChooser chooser);

  signals:
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class FrmGraphPrivate;
    std::unique_ptr<FrmGraphPrivate> d_;
};

}  // namespace zt
