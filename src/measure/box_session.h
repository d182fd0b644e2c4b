#pragma once
// What every box operation works on: the application state, the link, the clock, the
// person at the screen and whoever shows its results. Made once by whoever runs
// operations (main window, command-line tool, test).

namespace zt {

class Clock;
class Journal;
class OperationEvents;
class OperatorPanel;
class SerialLink;
struct AppContext;

struct BoxSession {
    AppContext& ctx;
    SerialLink& link;
    Clock& clock;
    OperatorPanel& panel;
    OperationEvents& events;
    // Where the operation's events are journalled; none for the tool's and most tests'
    // sessions.
    Journal* journal = nullptr;
};

}  // namespace zt
