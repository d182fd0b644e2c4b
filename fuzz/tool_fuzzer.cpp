// Any bytes as the file given to `zt4610-tool check` and `info`: both end with a verdict
// (never a crash or "no file"), agree with each other, and call valid exactly what the
// program itself would open. The commands judge the bytes as they judge an open file
// (JudgeFile); tests/cli holds the path form to this one.

#include <QBuffer>
#include <QTextStream>

#include "cli/cli_command.h"
#include "cli/file_report.h"
#include "fuzz_support.h"
#include "model/config_file.h"
#include "model/test_file.h"

namespace zt {
namespace {

using Printer = int (*)(const QString&, const cli::FileReport&, cli::Streams&);

// What the command prints of the report; its problem lines go to err, one per line.
int Print(Printer print, const cli::FileReport& report, QString& out, QString& err) {
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::Streams io{outStream, errStream};
    const int code = print(QStringLiteral("input"), report, io);
    outStream.flush();
    errStream.flush();
    return code;
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    QByteArray input = fuzz::InputBytes(data, size);
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);
    const cli::FileReport report = cli::JudgeFile(buffer);

    QString checkOut, checkErr;
    QString infoOut, infoErr;
    const int check = Print(cli::PrintCheck, report, checkOut, checkErr);
    const int info = Print(cli::PrintInfo, report, infoOut, infoErr);
    ZT_FUZZ_CHECK(check == cli::kExitOk || check == cli::kExitProblems);
    ZT_FUZZ_CHECK(info == check);
    const bool valid = check == cli::kExitOk;
    ZT_FUZZ_CHECK(valid == checkOut.contains(QLatin1String(": valid ")));
    // A file with problems names them, and both commands name the same ones.
    ZT_FUZZ_CHECK(valid == checkErr.isEmpty());
    ZT_FUZZ_CHECK(infoErr == checkErr);

    // What the program makes of the bytes, by its own readers: the commands above judged
    // them by the tool's.
    AppContext test;
    const bool opens = ReadTestHeader(test, buffer) == TestFileStatus::Ok;
    AppContext config;
    config.DataFolder = fuzz::ScratchFolder();
    const bool loads = ParseConfig(config, input) == ConfigStatus::Loaded;
    const bool asTest = checkOut.contains(QLatin1String("valid test data file"));
    const bool asConfig = checkOut.contains(QLatin1String("valid configuration file"));
    // Valid only for what the program opens, as the kind it opens it as.
    if (asTest) ZT_FUZZ_CHECK(opens);
    if (asConfig) ZT_FUZZ_CHECK(loads);
    // A file the program opens as a test is never taken for something else.
    if (opens) ZT_FUZZ_CHECK(infoOut.contains(QLatin1String("test data file")));
    return 0;
}
