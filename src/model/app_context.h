#pragma once
// The application-wide state: one instance, made by main() (or a test, or the
// command-line tool) and handed by reference to every window and operation.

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

struct AppContext {
    AppContext();

    // Where the files "beside the program" live (configuration, Temp folder, Temp.tst).
    QString DataFolder;

    BoxRecords BoxTable{};
    BoxRecords BoxTableBackup{};
    std::array<int16_t, kBoxCount> WorkingBoxes{};  // 1-based box numbers, ascending
    int16_t WorkingBoxCount = 0;
    uint32_t BoxMask = 0;
    double BalanceTime = 0;  // OLE date
    int16_t SelectedBoxPos = 0;

    SampleBlockArray SampleBlocks{};
    QString TestFileName;
    QString DefinedFile;
    int16_t SampleCount = 0;
    int CurrentSampleNo = 0;
    AppStateCode AppState = AppStateCode::NoFile;

    NoteText HeaderText{};  // reserved header fields, carried through every rewrite
    int16_t HeaderWord = 0;

    bool LinkOpen = false;
    bool BusyFlag = false;
    bool BalanceNeeded = true;
    bool AutoSave = true;
    bool FreshSampleFlag = false;
    bool CurveShown = false;
    bool SearchCancel = false;
    bool StopRequest = false;

    int16_t ComPortNo = 1;
    int16_t GridMode = 0;
    QString DotString = QStringLiteral("0");
    DisplayModeCode DisplayMode = DisplayModeCode::Strain;
};

}  // namespace zt
