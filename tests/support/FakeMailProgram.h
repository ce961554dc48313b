#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the desktop's `xdg-email` put first on PATH for the lifetime of the object: a
// small script that records the arguments of every call and exits with the status the test
// chose. PATH is restored when it is destroyed.
class FakeMailProgram
{
public:
    FakeMailProgram();
    ~FakeMailProgram();
    FakeMailProgram(const FakeMailProgram&) = delete;
    FakeMailProgram& operator=(const FakeMailProgram&) = delete;

    // The exit status of each call in turn; calls beyond the list exit with 0.
    void SetExitCodes(const QList<int>& codes);
    // What the program writes to its error output before it exits.
    void SetErrorOutput(const QByteArray& text);
    // The program waits this long after recording, as a mail program that keeps the command.
    void SetSleepSeconds(int seconds);
    // The program is gone from PATH (PATH holds only an empty folder then).
    void Remove();

    // The arguments of every call so far, oldest first.
    QList<QStringList> Calls() const;
    // True once a call has finished its sleep.
    bool SleepDone() const;

private:
    QTemporaryDir FDir;
    QByteArray FOldPath;
    bool FHadPath = false;
};
