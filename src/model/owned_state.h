#pragma once
// The application state in the pieces that own it. An operation on the line works on a
// copy and publishes the pieces it owns back to the window (measure/line_thread.h); the
// window's view is its own. The names are the program's own names, as members of their
// owner. The test document, which writes the test file, is in test_document.h.

#include <QString>
#include <array>
#include <cstdint>

#include "box_params.h"
#include "sample_block.h"
#include "test_document.h"

namespace zt {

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
