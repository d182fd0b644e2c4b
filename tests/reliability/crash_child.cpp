// The child of the crash-safety tests: runs words from..to-1 of a script on the files of
// a folder and prints "ok" or "failed" for each on standard output. It stops at the first
// failure unless ZT_KEEP_GOING is set. ZT_FSIZE_LIMIT=<bytes> limits the size of every
// file it writes, as `ulimit -f` does; writes beyond it fail instead of killing it.
// Usage: zt_crash_child <folder> <from> <to> <word>...
// Exit status: 0 all ran succeeded, 1 one failed, 2 bad arguments.

#include <sys/resource.h>

#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "crash_script.h"

namespace {

void LimitFileSize(const char* bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::strtoull(bytes, nullptr, 10);
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <folder> <from> <to> <word>...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int from = std::atoi(argv[2]);
    const int to = std::atoi(argv[3]);
    QStringList words;
    for (int i = 4; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    if (from < 0 || to > words.size() || from > to) return 2;
    if (const char* limit = std::getenv("ZT_FSIZE_LIMIT")) LimitFileSize(limit);
    const bool keepGoing = std::getenv("ZT_KEEP_GOING") != nullptr;

    int status = 0;
    for (int i = from; i < to; ++i) {
        const bool ok = zt::reliability::RunOperation(folder, words[i], i);
        std::printf("%s\n", ok ? "ok" : "failed");
        std::fflush(stdout);
        if (!ok) {
            status = 1;
            if (!keepGoing) break;
        }
    }
    return status;
}
