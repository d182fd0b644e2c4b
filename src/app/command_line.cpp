#include "command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace zt {
namespace {

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{QStringLiteral("version"),
                               QStringLiteral("Show the version and exit.")};
};

void SetUp(QCommandLineParser& parser, const Options& options) {
    // "-stylesheet" is one of Qt's options, not -s -t -y ... -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({options.help, options.version});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A test data file (*.TST) to open."),
                                 QStringLiteral("[FILE]"));
}

}  // namespace

// Answered before QApplication exists, so that they work without a display: over ssh, in
// a terminal of a machine without X, and in the build, where help2man makes the manual
// page from them.
std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    parser.setApplicationDescription(QStringLiteral(
        "ZT4610静态应变测量系统: finds, balances and samples up to sixteen strain measuring\n"
        "boxes on one serial line and records the passes in test data files."));
    // Qt's own options are unknown here; they stay for QApplication.
    (void)parser.parse(args);
    if (parser.isSet(options.version)) {
        std::printf(
            "zt4610 %s\nCopyright (C) 2026 the ZT4610 developers.\nLicensed under the MIT "
            "licence.\n",
            ZT4610_VERSION);
        return 0;
    }
    if (!parser.isSet(options.help)) return std::nullopt;
    const QString qt = parser.helpText();
    const QString text =
        QStringLiteral("Usage: zt4610 [options] [FILE]\n") + qt.mid(qt.indexOf(u'\n') + 1) +
        QStringLiteral(
            "\nA second start while the program runs hands its FILE to the running window,\n"
            "which comes to the front and opens it, and then ends. Qt's own options, such as\n"
            "-platform and -style, are taken as well.\n");
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

QString FileArgument(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    (void)parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    return files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
}

}  // namespace zt
