// zt4610-boxsim: a line of simulated measuring boxes on a pseudo-terminal, for the
// tests, the demo and practice without hardware. The first line of output is the device
// to open.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "box_line.h"
#include "boxsim_options.h"
#include "pty_server.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zt4610-boxsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves simulated strain measuring boxes on a pseudo-terminal.\n"
                       "Prints the terminal device on its first line; stops on SIGINT or "
                       "SIGTERM."));
    parser.addHelpOption();
    zt::sim::AddBoxSimOptions(parser);
    parser.process(app);

    QTextStream err(stderr);
    zt::sim::BoxLine line;
    QString problem;
    if (!zt::sim::ConfigureLine(parser, line, &problem)) {
        err << "zt4610-boxsim: " << problem << Qt::endl;
        return 2;
    }
    zt::sim::PtyServer server(line);
    const bool ready = server.Open() &&
                       (!parser.isSet("link") || server.MakeLink(parser.value("link"))) &&
                       (!parser.isSet("log") || server.OpenLog(parser.value("log")));
    if (!ready) {
        err << "zt4610-boxsim: " << server.ErrorText() << Qt::endl;
        return 1;
    }
    std::printf("%s\n", server.DevicePath().toLocal8Bit().constData());
    std::fflush(stdout);
    const int status = server.Run();
    if (status != 0) err << "zt4610-boxsim: " << server.ErrorText() << Qt::endl;
    return status;
}
