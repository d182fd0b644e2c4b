#pragma once
// Runs a child program to its end and collects what it printed and how it ended.

#include <QString>
#include <QStringList>

namespace zt::reliability {

struct ChildEnd {
    bool exited = false;  // false: ended by a signal
    int code = -1;        // exit status, or the signal's number
    QString output;       // standard output; standard error goes to ours

    [[nodiscard]] bool Killed() const;
    [[nodiscard]] QString Describe() const;
};

// program with args, in our environment plus `extraEnv` ("NAME=value", overriding ours).
[[nodiscard]] ChildEnd RunChild(const QString& program, const QStringList& args,
                                const QStringList& extraEnv = {});

}  // namespace zt::reliability
