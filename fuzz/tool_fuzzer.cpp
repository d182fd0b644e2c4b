// Any bytes as the file given to `zt4610-tool check` and `info`: both end with a verdict
// (never a crash or "no file"), agree with each other, and call valid exactly what the
// program itself would open.

#include <QTextStream>

#include "cli/cli_command.h"
#include "fuzz_support.h"
#include "model/config_file.h"
#include "model/test_file.h"

namespace zt {
namespace {

int RunCommand(const cli::Command& command, const QString& path, QString& out) {
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::Streams io{outStream, errStream};
    const int code = command.run({path}, io);
    outStream.flush();
    errStream.flush();
    ZT_FUZZ_CHECK(err.isEmpty());
    return code;
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    const QString path = fuzz::MemoryFile(fuzz::InputBytes(data, size));

    QString checkOut;
    QString infoOut;
    const int check = RunCommand(cli::kCheckCommand, path, checkOut);
    const int info = RunCommand(cli::kInfoCommand, path, infoOut);
    ZT_FUZZ_CHECK(check == cli::kExitOk || check == cli::kExitProblems);
    ZT_FUZZ_CHECK(info == check);
    const bool valid = check == cli::kExitOk;
    ZT_FUZZ_CHECK(valid == checkOut.contains(QLatin1String(": valid ")));

    AppContext test;
    const bool opens = ReadTestHeader(test, path) == TestFileStatus::Ok;
    AppContext config;
    config.DataFolder = fuzz::ScratchFolder();
    const bool loads = LoadConfig(config, path) == ConfigStatus::Loaded;
    const bool asTest = checkOut.contains(QLatin1String("valid test data file"));
    const bool asConfig = checkOut.contains(QLatin1String("valid configuration file"));
    // Valid only for what the program opens, as the kind it opens it as.
    if (asTest) ZT_FUZZ_CHECK(opens);
    if (asConfig) ZT_FUZZ_CHECK(loads);
    // A file the program opens as a test is never taken for something else.
    if (opens) ZT_FUZZ_CHECK(infoOut.contains(QLatin1String("test data file")));
    return 0;
}
