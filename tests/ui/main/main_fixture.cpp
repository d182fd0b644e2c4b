/*
 * Builds the main window on a simulated line and a virtual clock, and plays the operator from
 * queues. Each question takes the front entry of its queue; an empty queue gives the default or
 * cancelled answer, so a test never blocks on a dialog. Tests add boxes and queue answers, then
 * call Start(), which builds the window if needed and runs the start-up and the first activation.
 * MakeTestFile writes files through the program's own model code, without the window.
 */
#include "main_fixture.h"

#include "model/box_table.h"
#include "model/ole_date.h"
#include "model/test_file.h"

namespace zt::test {

QStringList ScriptPanel::Texts() const {
    QStringList t;
    for (const Message& m : messages)
        t << m.text;
    return t;
}

QString ScriptPanel::LastText() const {
    return messages.empty() ? QString() : messages.back().text;
}

MsgAnswer ScriptPanel::ShowMessage(const Message& message) {
    // Recorded before the answer is chosen, so a message answered by default is listed too.
    messages.push_back(message);
    if (answers.empty()) return message.defaultAnswer;
    const MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

PortChoice ScriptPanel::ChoosePort(int currentPortNo) {
    // Cancelled: the first member is false and the current port stays as it was.
    if (ports.empty()) return {false, currentPortNo};
    const PortChoice c = ports.front();
    ports.pop_front();
    return c;
}

void ScriptPanel::ShowWaitBox(const QString& firstLine, const QString& cancelCaption) {
    // Counted here, then passed on, so the real wait box still appears.
    ++waitBoxShows;
    window_.ShowWaitBox(firstLine, cancelCaption);
}

QString ScriptDialogs::AskTestFileName(QWidget*, bool, const QString& title) {
    titles << title;
    if (fileNames.empty()) return {};
    const QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

QString ScriptDialogs::AskSaveAsName(QWidget*, const QString& initialName) {
    saveAsInitial << initialName;
    if (saveAsNames.empty()) return {};
    const QString f = saveAsNames.front();
    saveAsNames.pop_front();
    return f;
}

std::optional<BalanceOptions> ScriptDialogs::AskBalanceOptions(QWidget*) {
    // An empty queue and a queued nullopt both mean that the operator cancelled.
    if (balanceChoices.empty()) return std::nullopt;
    const auto c = balanceChoices.front();
    balanceChoices.pop_front();
    return c;
}

MainWindowTest::MainWindowTest() {
    // Only names the folder; creating it is left to the start-up, which a test can make fail.
    ctx.DataFolder = dir_.filePath(QStringLiteral("data"));
    settings = std::make_unique<SettingsStore>(dir_.filePath(QStringLiteral("settings.ini")));
    transport = std::make_unique<SimulatedTransport>(line, clock);
}

MainWindowTest::~MainWindowTest() {
    // The panel outlives no window that may still call it.
    if (window) window->SetPanel(nullptr);
    // Done by hand because members go in reverse order of declaration, which would destroy the
    // panel before the window.
    window.reset();
    // The lock of the test's file goes with its folder.
    TestDocument::ReleaseWriterLock();
}

sim::SimBox& MainWindowTest::AddBox(int jh, sim::BoxState state) {
    return line.AddBox(jh, state);
}

void MainWindowTest::Build() {
    window = std::make_unique<MainWindow>(
        ctx, MainServices{*settings, clock, transport.get(), &dialogs, false});
    panel = std::make_unique<ScriptPanel>(window->WidgetPanel());
    // From here on the operations ask the script panel, which forwards to the window's own panel.
    window->SetPanel(panel.get());
    window->resize(1040, 750);
}

void MainWindowTest::Start() {
    if (!window) Build();
    window->Startup();
    window->OnActivate();
}

QString MainWindowTest::MakeTestFile(const QString& name, const std::vector<int>& boxes,
                                     int samples) {
    // A context of its own, so writing the file leaves the fixture's ctx untouched.
    AppContext f;
    SetDefaultParams(f.BoxTable);
    f.BoxMask = 0;
    for (int jh : boxes) {
        f.BoxTable[static_cast<size_t>(jh)].Status = 1;
        f.BoxTable[static_cast<size_t>(jh)].BoxNo = static_cast<int16_t>(jh);
        // One bit for each address: boxes {0, 1} give the mask 3.
        f.BoxMask |= 1u << jh;
    }
    f.WorkingBoxCount = BuildWorkingList(f);
    const QString path = Path(name);
    f.TestFileName = path;
    EXPECT_TRUE(f.WriteHeader(f).status);
    const QDateTime t0(QDate(2024, 3, 1), QTime(10, 0, 0));
    for (int i = 1; i <= samples; ++i) {
        for (int jh : boxes) {
            SampleBlock& b = f.SampleBlocks[static_cast<size_t>(jh)];
            b.SampleBox = static_cast<int16_t>(jh);
            // Passes lie a minute apart: the third is stamped 10:02:00.
            b.SampleTime = ToOleDate(t0.addSecs(60 * (i - 1)));
            b.SampleNote.setText(QStringLiteral("pass-%1").arg(i));
            // Each value tells its pass and point: pass 2, point index 3 holds 203.
            for (int j = 0; j < kBoxPoints; ++j)
                b.Readings[static_cast<size_t>(j)] = static_cast<float>(100 * i + j);
        }
        EXPECT_EQ(f.AppendPass(f, f.SampleBlocks).status, AppendStatus::Ok);
    }
    return path;
}

}  // namespace zt::test
