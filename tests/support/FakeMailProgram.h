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
    // One call as the mail program sees it: the options before the address, and the parts of
    // the "mailto:" address decoded.
    struct TMail {
        QStringList Options;
        QString Attachment;
        QString To;
        QString Subject;
        QString Body;
    };
    static TMail Decode(const QStringList& arguments);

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
    // Puts an executable script `name` into the folder first on PATH (replacing the stand-in when
    // it is named xdg-email); returns its path.
    QString PutScript(const QString& name, const QByteArray& script);
    // The system's own xdg-email answers instead of the stand-in.
    void UseSystemProgram();
    // Puts the recording stand-in into the folder first on PATH as `name` too: a mail program
    // (or a desktop's opener) that the system's xdg-email starts. Its calls are among Calls().
    QString PutRecorder(const QString& name);

    // The arguments of every call so far, oldest first.
    QList<QStringList> Calls() const;
    QList<TMail> Mails() const;
    // True once a call has finished its sleep.
    bool SleepDone() const;

private:
    QTemporaryDir FDir;
    QByteArray FOldPath;
    bool FHadPath = false;
};
