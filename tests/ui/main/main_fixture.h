#pragma once
// A main window on the simulated line and the virtual clock, with its messages and
// dialogs answered from a script, in a folder of its own.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "link/virtual_clock.h"
#include "measure/operator_panel.h"
#include "model/app_context.h"
#include "model/settings_store.h"
#include "sim/box_line.h"
#include "sim/simulated_transport.h"
#include "ui/main/main_window.h"
#include "ui/main/modal_dialogs.h"

namespace zt::test {

// Records the messages and answers them from a script; waits, notices and status texts go
// on to the window, so the widgets show what the operation did. The operations' results
// reach the window as the line's events, past this panel.
class ScriptPanel : public OperatorPanel {
  public:
    explicit ScriptPanel(OperatorPanel& window) : window_(window) {}

    std::deque<MsgAnswer> answers;  // when dry: the message's default answer
    std::deque<PortChoice> ports;   // when dry: cancelled
    std::vector<Message> messages;
    int waitBoxShows = 0;
    // Called with every status bar text: an operator event at a known moment of an
    // operation, as the window runs it while the operation waits on the line.
    std::function<void(const QString&)> onStatusText;
    // Called with every line the operation writes into the wait box (first or second),
    // for the moments only the wait box shows, such as the search's progress.
    std::function<void(const QString&)> onWaitLine;

    [[nodiscard]] QStringList Texts() const;
    [[nodiscard]] QString LastText() const;

    MsgAnswer ShowMessage(const Message& message) override;
    void ShowNotice(const Notice& n) override { window_.ShowNotice(n); }
    PortChoice ChoosePort(int currentPortNo) override;
    void ShowWaitBox(const QString& firstLine, const QString& cancelCaption) override;
    void SetWaitLine(const QString& t) override {
        window_.SetWaitLine(t);
        if (onWaitLine) onWaitLine(t);
    }
    void SetWaitSecondLine(const QString& t) override {
        window_.SetWaitSecondLine(t);
        if (onWaitLine) onWaitLine(t);
    }
    void CloseWaitBox() override { window_.CloseWaitBox(); }
    void SetStatusText(const QString& t) override {
        window_.SetStatusText(t);
        if (onStatusText) onStatusText(t);
    }

  private:
    OperatorPanel& window_;
};

class ScriptDialogs : public ModalDialogs {
  public:
    std::deque<QString> fileNames;  // AskTestFileName; when dry: cancelled
    std::deque<QString> saveAsNames;
    std::deque<std::optional<BalanceOptions>> balanceChoices;
    QStringList titles;  // of every file dialog asked for
    QStringList saveAsInitial;

    QString AskTestFileName(QWidget*, bool, const QString& title) override;
    QString AskSaveAsName(QWidget*, const QString& initialName) override;
    std::optional<BalanceOptions> AskBalanceOptions(QWidget*) override;
};

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // Builds the window (unless Build() did) and runs its start-up and first activation.
    void Start();
    void Build();
    // Boxes the line serves before Start(): jh with its answer to the status query.
    sim::SimBox& AddBox(int jh, sim::BoxState state = sim::BoxState::Balanced);

    [[nodiscard]] QString Path(const QString& name) const { return dir_.filePath(name); }
    // A test file of boxes (0-based) with `samples` passes; notes "pass-1", "pass-2", ...
    QString MakeTestFile(const QString& name, const std::vector<int>& boxes, int samples);

    QTemporaryDir dir_;
    AppContext ctx;
    std::unique_ptr<SettingsStore> settings;
    VirtualClock clock;
    sim::BoxLine line;
    std::unique_ptr<SimulatedTransport> transport;
    ScriptDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ScriptPanel> panel;
};

}  // namespace zt::test
