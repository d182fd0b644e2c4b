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
#include "model/file_io.h"
#include "model/test_header.h"

namespace zt {
namespace {

using Printer = int (*)(const QString&, const cli::FileReport&, cli::Streams&);

// What one command prints of a report; its problem lines go to err, one per line. The
// strings and their streams are kept from input to input, as the tool's stdout keeps its
// buffer.
struct Printed {
    QString out;
    QString err;
    QTextStream outStream{&out};
    QTextStream errStream{&err};

    int Run(Printer print, const cli::FileReport& report) {
        out.resize(0);
        err.resize(0);
        cli::Streams io{outStream, errStream};
        const int code = print(QStringLiteral("input"), report, io);
        outStream.flush();
        errStream.flush();
        return code;
    }
};

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    // Only read: the bytes stay libFuzzer's, uncopied.
    QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&input);
    buffer.open(kReadFlags);  // as the tool opens the file: the reads are positioned
    const cli::FileReport report = cli::JudgeFile(buffer, input);

    static Printed checked;
    static Printed informed;
    const int check = checked.Run(cli::PrintCheck, report);
    const int info = informed.Run(cli::PrintInfo, report);
    ZT_FUZZ_CHECK(check == cli::kExitOk || check == cli::kExitProblems);
    ZT_FUZZ_CHECK(info == check);
    const bool valid = check == cli::kExitOk;
    ZT_FUZZ_CHECK(valid == checked.out.contains(QLatin1String(": valid ")));
    // A file with problems names them, and both commands name the same ones.
    ZT_FUZZ_CHECK(valid == checked.err.isEmpty());
    ZT_FUZZ_CHECK(informed.err == checked.err);

    // What the program makes of the bytes, by its own readers: the commands above judged
    // them by the tool's. Valid only for what the program opens, as the kind it opens it
    // as; a file the program opens as a test is never taken for something else. Each
    // reader runs where its answer can break a rule: a file info calls a test data file
    // breaks the second only if the program does not open it and check calls it valid.
    const bool asTest = checked.out.contains(QLatin1String("valid test data file"));
    const bool infoSaysTest = informed.out.contains(QLatin1String("test data file"));
    if (asTest || !infoSaysTest) {
        // The header judgement ReadTestHeader opens a file by, without a state to fill.
        TestHeader header;
        const bool opens = ParseTestHeader(buffer, header) == HeaderCheck::Ok;
        if (asTest) ZT_FUZZ_CHECK(opens);
        if (opens) ZT_FUZZ_CHECK(infoSaysTest);
    }
    if (checked.out.contains(QLatin1String("valid configuration file"))) {
        AppContext config;
        config.DataFolder = fuzz::ScratchFolder();
        ZT_FUZZ_CHECK(ParseConfig(config, input) == ConfigStatus::Loaded);
    }
    return 0;
}
