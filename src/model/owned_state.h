#pragma once
// The application state in the pieces that own it. An operation on the line works on a
// copy and publishes the pieces it owns back to the window (measure/line_thread.h); the
// window's view is its own. The names are the program's own names, as members of their
// owner.

#include <QString>
#include <array>
#include <cstdint>

#include "box_params.h"
#include "sample_block.h"

namespace zt {

enum class AppStateCode : int {
    NoFile = 0,     // no test file in use
    Browsing = 1,   // a stored file open for browsing
    Recording = 2,  // a test being recorded
};

enum class DisplayModeCode : int { Strain = 0, Stress = 1, Rosettes = 2, Measured = 3 };

// The boxes: their records, the working list a search built, and the balance.
struct BoxSetup {
    BoxRecords BoxTable{};
    BoxRecords BoxTableBackup{};
    std::array<int16_t, kBoxCount> WorkingBoxes{};  // 1-based box numbers, ascending
    int16_t WorkingBoxCount = 0;
    uint32_t BoxMask = 0;
    double BalanceTime = 0;  // OLE date
    int16_t SelectedBoxPos = 0;
    bool BalanceNeeded = true;
};

// The test data file in use: its names, its header's reserved fields, its count and the
// sample on show. The file itself is written only through model/test_file.h.
struct TestDocument {
    TestDocument() { HeaderText.bytes.fill(' '); }

    QString TestFileName;
    QString DefinedFile;
    int16_t SampleCount = 0;
    int CurrentSampleNo = 0;
    AppStateCode AppState = AppStateCode::NoFile;
    NoteText HeaderText{};  // reserved header fields, carried through every rewrite
    int16_t HeaderWord = 0;
    bool AutoSave = true;
};

// The serial line: which port, and whether it is open.
struct LineState {
    int16_t ComPortNo = 1;
    bool LinkOpen = false;
};

// Whether an operation runs, and what the operator asked of it.
struct RunControl {
    bool BusyFlag = false;
    bool StopRequest = false;
    bool SearchCancel = false;
};

// What the window shows: the blocks of the sample on show and how they are shown.
struct ViewState {
    SampleBlockArray SampleBlocks{};
    DisplayModeCode DisplayMode = DisplayModeCode::Strain;
    QString DotString = QStringLiteral("0");
    int16_t GridMode = 0;
    bool CurveShown = false;
    bool FreshSampleFlag = false;
};

}  // namespace zt
