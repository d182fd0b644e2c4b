#pragma once
// The application state of one program (the window, the command-line tool or a test):
// the owned pieces side by side, plus where the files beside the program live. Code that
// needs only one piece takes that piece.

#include "owned_state.h"

namespace zt {

struct AppContext : BoxSetup, TestDocument, LineState, RunControl, ViewState {
    // Where the files "beside the program" live (configuration, Temp folder, Temp.tst).
    QString DataFolder;
};

}  // namespace zt
