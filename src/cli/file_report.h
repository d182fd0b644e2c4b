#pragma once
// What check and info say of a file, judged once: its kind, its problems and what info
// summarises, from an open file or a buffer of its bytes. The commands print this value
// and read nothing themselves, so both always judge the same bytes alike.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "cli_command.h"
#include "file_probe.h"
#include "model/config_file.h"

namespace zt::cli {

// A test file the program opens, as info summarises it.
struct TestSummary {
    struct StoredSample {
        int number = 0;
        double time = 0;  // of the first working box's block
    };
    int boxCount = 0;
    uint32_t boxMask = 0;
    int sampleCount = 0;
    double balanceTime = 0;
    // Only with samples and working boxes.
    std::optional<StoredSample> first;
    std::optional<StoredSample> last;
    std::optional<qsizetype> notesWithText;
};

// One record of a configuration file's table as the file holds it.
struct StoredBox {
    int16_t firstPoint = 0;
    int16_t lastPoint = 0;
    float scale = 0;
    bool usable = true;  // judged alone by CheckBoxParams, only for a table that is refused
};

// A configuration file whose fixed part could be read, as info summarises it: what the
// program takes from it, and the table as stored, up to the first record the file cuts.
struct ConfigSummary {
    ConfigStatus status = ConfigStatus::Loaded;
    int16_t port = 0;
    int16_t gridMode = 0;
    QString testFileName;  // with Loaded only
    double balanceTime = 0;
    uint32_t boxMask = 0;
    std::vector<StoredBox> table;
};

struct FileReport {
    FileProbe probe;
    QStringList problems;  // one line each; none for a valid file
    std::optional<TestSummary> test;
    std::optional<ConfigSummary> config;
};

// The whole judgement of an open file or a buffer: each part of it read once.
[[nodiscard]] FileReport JudgeFile(QIODevice& file);
// The same where the caller holds the file's first bytes already (ReadHead's, or all of
// them): the probe and the configuration reader look at those.
[[nodiscard]] FileReport JudgeFile(QIODevice& file, const QByteArray& head);
// The file a command was given: opened once (a FIFO, a device or a folder is refused
// without blocking, on err), then JudgeFile on the open file.
[[nodiscard]] std::optional<FileReport> JudgeGivenFile(const QString& path, QTextStream& err);

// "path: problem", one line each.
void PrintProblems(const QString& path, const QStringList& problems, QTextStream& err);
// What the commands print of a report on path; their exit status.
int PrintCheck(const QString& path, const FileReport& report, Streams& io);  // check_command.cpp
int PrintInfo(const QString& path, const FileReport& report, Streams& io);   // info_command.cpp

}  // namespace zt::cli
