#pragma once
// A script of file operations run in child processes on a scratch folder, with the states
// an uninterrupted run passes through, so that a test can stop a child anywhere and say
// which of those states the files were left in.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "child_process.h"

namespace zt::reliability {

// What the program would find in the folder on its next start: the test file as far as
// its header counts (it must open), and the configuration file (it must load).
struct FileState {
    QByteArray test;
    QByteArray config;
    bool operator==(const FileState&) const = default;
};

// The state of the folder, or nothing and why.
[[nodiscard]] std::optional<FileState> ReadState(const QString& folder, QString& why);

class ScriptRun {
  public:
    explicit ScriptRun(QStringList words);

    [[nodiscard]] bool Ready() const { return ready_; }
    [[nodiscard]] QString Folder() const { return dir_.filePath(QStringLiteral("work")); }
    [[nodiscard]] int Size() const { return static_cast<int>(words_.size()); }

    // The folder holds the start files again, and nothing else.
    [[nodiscard]] bool Reset() const;
    // Words from..to-1 in a child, with these extra environment entries.
    [[nodiscard]] ChildEnd Run(int from, int to, const QStringList& env = {}) const;
    // The whole script from the start files, with a fault at a counted file call (see
    // fault_interposer.c for the modes).
    [[nodiscard]] ChildEnd RunWithFault(const char* mode, int at) const;
    // How many file calls the whole script makes; 0 when it could not be counted.
    [[nodiscard]] int CountFaultPoints() const;

    // States()[i]: the state after the first i words, uninterrupted.
    [[nodiscard]] const std::vector<FileState>& States();
    // The first i >= from with States()[i] == state, else the first anywhere, else -1.
    [[nodiscard]] int IndexOf(const FileState& state, int from);
    // Files in the folder besides the two (a rename that a crash cut off leaves its
    // temporary file behind).
    [[nodiscard]] QStringList StrayFiles() const;

  private:
    QStringList words_;
    QTemporaryDir dir_;
    bool ready_ = false;
    std::vector<FileState> states_;
};

// The entries that preload the fault interposer into a child.
[[nodiscard]] QStringList FaultEnvironment(const char* mode, int at);
// How many words a child reported done ("ok") before its first failure, and whether it
// reported a failure at all.
[[nodiscard]] int WordsDone(const ChildEnd& end, bool* failed = nullptr);

}  // namespace zt::reliability
