// zt4610-boxsim: a line of simulated measuring boxes on a pseudo-terminal or a TCP port,
// for the tests, the demo and practice without hardware. The first line of output is the
// device to open (or the tcp:// address to map a port to).
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "box_line.h"
#include "boxsim_options.h"
#include "pty_server.h"
#include "tcp_server.h"

namespace {

// MakeServer reports one of three outcomes here. A problem comes without a server. A server with
// an empty address failed to open and holds the reason in ErrorText. A server with an address is
// ready to run.
struct Served {
    std::unique_ptr<zt::sim::LineServer> server;
    QString address;  // what the first line of output names
    QString problem;  // a usage error (exit 2)
};

Served MakeServer(const QCommandLineParser& parser, zt::sim::BoxLine& line) {
    Served s;
    if (parser.isSet("tcp")) {
        if (parser.isSet("link")) return {nullptr, {}, QStringLiteral("--link needs a terminal")};
        const QString value = parser.value("tcp");
        const QString host =
            value.contains(u':') ? value.section(u':', 0, -2) : QStringLiteral("127.0.0.1");
        bool ok = false;
        const uint port = value.section(u':', -1).toUInt(&ok);
        if (!ok || port > 65535)
            return {nullptr, {}, QStringLiteral("--tcp %1: port 0..65535 needed").arg(value)};
        auto tcp = std::make_unique<zt::sim::TcpServer>(line);
        if (tcp->Listen(host, static_cast<uint16_t>(port))) s.address = tcp->Address();
        // The server is handed over even when Listen failed, because main still has to ask it for
        // the error text.
        s.server = std::move(tcp);
        return s;
    }
    auto pty = std::make_unique<zt::sim::PtyServer>(line);
    // The link is tried only once the terminal is open, and a failure of either step leaves the
    // address empty.
    if (pty->Open() && (!parser.isSet("link") || pty->MakeLink(parser.value("link"))))
        s.address = pty->DevicePath();
    s.server = std::move(pty);
    return s;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zt4610-boxsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves simulated strain measuring boxes on a pseudo-terminal or a TCP "
                       "port.\nPrints the terminal device (or tcp://HOST:PORT) on its first "
                       "line; stops on SIGINT or SIGTERM."));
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
    // Declared after line, so the server is destroyed before the line it was built on.
    Served served = MakeServer(parser, line);
    if (!served.problem.isEmpty()) {
        err << "zt4610-boxsim: " << served.problem << Qt::endl;
        return 2;
    }
    // A server exists from here on, since only results with a problem lack one.
    const bool ready = !served.address.isEmpty() &&
                       (!parser.isSet("log") || served.server->OpenLog(parser.value("log")));
    if (!ready) {
        err << "zt4610-boxsim: " << served.server->ErrorText() << Qt::endl;
        return 1;
    }
    std::printf("%s\n", served.address.toLocal8Bit().constData());
    // Run blocks until a stop, and a piped stdout is block-buffered, so without the flush a
    // waiting reader would not get the address.
    std::fflush(stdout);
    const int status = served.server->Run();
    if (status != 0) err << "zt4610-boxsim: " << served.server->ErrorText() << Qt::endl;
    return status;
}
