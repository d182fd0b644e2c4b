/*
 * Starts a program with posix_spawn, its standard output joined to a pipe, reads that pipe until
 * it closes and only then waits for the child. The argument and environment strings are built
 * first and stay alive in RunChild while the pointer arrays refer to them. Failure to start comes
 * back as a ChildEnd that neither exited nor was killed.
 */
#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace zt::reliability {
namespace {

// Our environment without the names extraEnv sets, then extraEnv.
std::vector<std::string> Environment(const QStringList& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        bool replaced = false;
        // The comparison includes the '=', so a name matches only in full: "PATH=/x" replaces
        // "PATH=/bin" (five characters compared) but not "PATHEXT=y".
        for (const QString& x : extraEnv)
            replaced = replaced || (eq != std::string::npos &&
                                    x.toStdString().compare(0, eq + 1, entry, 0, eq + 1) == 0);
        if (!replaced) env.push_back(entry);
    }
    for (const QString& x : extraEnv)
        env.push_back(x.toStdString());
    return env;
}

// The pointers lead into `strings`, which must outlive them and stay unchanged. The closing null
// is what exec expects at the end of both lists.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

bool ChildEnd::Killed() const {
    return !exited && code == SIGKILL;
}

QString ChildEnd::Describe() const {
    return (exited ? QStringLiteral("exit status %1") : QStringLiteral("signal %1")).arg(code) +
           QStringLiteral(", output: ") + output.simplified();
}

ChildEnd RunChild(const QString& program, const QStringList& args, const QStringList& extraEnv) {
    std::vector<std::string> argStrings{program.toStdString()};
    for (const QString& a : args)
        argStrings.push_back(a.toStdString());
    std::vector<std::string> envStrings = Environment(extraEnv);
    std::vector<char*> argv = Pointers(argStrings);
    std::vector<char*> envp = Pointers(envStrings);

    ChildEnd end;
    int out[2];
    if (pipe(out) != 0) return end;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must go, or read would never report the end of the output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        end.output = QStringLiteral("cannot start ") + program;
        return end;
    }
    std::string text;
    char buf[4096];
    // Reading comes before waitpid: a child that fills the pipe blocks until someone reads it, and
    // would never end.
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    end.output = QString::fromStdString(text);
    return end;
}

}  // namespace zt::reliability
