/*
 * Puts a shell script on PATH as xdg-email and exchanges data with it through files in one
 * temporary folder. The setters write status, stderr and sleep, which the script reads anew on
 * every call, so a change needs no new script. The script leaves one record per call in calls/,
 * which Calls() reads back and Mails() decodes. PATH belongs to the whole process, so the
 * constructor saves it and the destructor puts it back.
 */
#include "support/FakeMailProgram.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace {

// Each call writes its arguments NUL-separated to calls/<number>; the number of earlier calls
// picks its exit status from the file "status", one status a line.
const char* const Script = R"sh(#!/bin/sh
dir=$(dirname "$0")/..
n=$(ls "$dir/calls" | wc -l)
record="$dir/calls/$(printf '%04d' "$n")"
for a in "$@"; do printf '%s\0' "$a"; done > "$record.tmp"
mv "$record.tmp" "$record"
[ -f "$dir/stderr" ] && cat "$dir/stderr" >&2
if [ -f "$dir/sleep" ]; then sleep "$(cat "$dir/sleep")"; touch "$dir/slept"; fi
status=$(sed -n "$((n + 1))p" "$dir/status" 2>/dev/null)
exit "${status:-0}"
)sh";

// Truncates, so a later call of a setter replaces the earlier value as a whole.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("fake mail program: cannot write " + path.toStdString());
}

void writeScript(const QString& path, const QByteArray& script)
{
    writeFile(path, script);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

FakeMailProgram::FakeMailProgram()
{
    if (!FDir.isValid())
        throw std::runtime_error("fake mail program: no temporary folder");
    QDir(FDir.path()).mkpath(QStringLiteral("bin"));
    // The script counts the files here to number its record, so the folder must exist before the
    // first call.
    QDir(FDir.path()).mkpath(QStringLiteral("calls"));
    writeScript(FDir.filePath(QStringLiteral("bin/xdg-email")), Script);
    // qgetenv gives empty bytes for an unset and for an empty PATH; the flag lets the destructor
    // tell the two apart.
    FHadPath = qEnvironmentVariableIsSet("PATH");
    FOldPath = qgetenv("PATH");
    // The script itself needs the usual tools.
    qputenv("PATH", QFile::encodeName(FDir.filePath(QStringLiteral("bin"))) + ":/usr/bin:/bin");
}

FakeMailProgram::~FakeMailProgram()
{
    if (FHadPath)
        qputenv("PATH", FOldPath);
    else
        qunsetenv("PATH");
}

void FakeMailProgram::SetExitCodes(const QList<int>& codes)
{
    QByteArray lines;
    for (int code : codes)
        lines += QByteArray::number(code) + '\n';
    writeFile(FDir.filePath(QStringLiteral("status")), lines);
}

void FakeMailProgram::SetErrorOutput(const QByteArray& text)
{
    writeFile(FDir.filePath(QStringLiteral("stderr")), text);
}

void FakeMailProgram::SetSleepSeconds(int seconds)
{
    writeFile(FDir.filePath(QStringLiteral("sleep")), QByteArray::number(seconds));
}

void FakeMailProgram::Remove()
{
    // The script and its records stay in place, so Calls() still works afterwards.
    QDir(FDir.path()).mkpath(QStringLiteral("empty"));
    qputenv("PATH", QFile::encodeName(FDir.filePath(QStringLiteral("empty"))));
}

QString FakeMailProgram::PutScript(const QString& name, const QByteArray& script)
{
    const QString path = FDir.filePath(QStringLiteral("bin/") + name);
    writeScript(path, script);
    return path;
}

QString FakeMailProgram::PutRecorder(const QString& name)
{
    // The script finds its folder from its own path, so calls under either name share one
    // numbering.
    return PutScript(name, Script);
}

void FakeMailProgram::UseSystemProgram()
{
    // The search then goes on to /usr/bin and /bin, which the constructor put after this folder.
    QFile::remove(FDir.filePath(QStringLiteral("bin/xdg-email")));
}

QList<QStringList> FakeMailProgram::Calls() const
{
    QList<QStringList> calls;
    const QDir folder(FDir.filePath(QStringLiteral("calls")));
    // The zero-padded numbers make the order by name the order of the calls.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        // The script writes to a .tmp file and renames it when complete, so this one is still
        // being recorded.
        if (name.endsWith(QStringLiteral(".tmp")))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A call without arguments left an empty file and yields an empty list.
        QStringList arguments;
        const QList<QByteArray> parts = file.readAll().split('\0');
        // The last part is the empty piece after the final NUL.
        for (int i = 0; i + 1 < parts.size(); ++i)
            arguments << QString::fromUtf8(parts.at(i));
        calls << arguments;
    }
    return calls;
}

// Turns "--attach", "/tmp/a.zip", "mailto:x?subject=A%20B" into To "x", Subject "A B" and
// Attachment "/tmp/a.zip". Both the switch and its path stay in Options as well.
FakeMailProgram::TMail FakeMailProgram::Decode(const QStringList& arguments)
{
    TMail mail;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(QStringLiteral("mailto:"))) {
            // StrictMode does not repair a badly encoded address as the default mode would.
            const QUrl url(argument, QUrl::StrictMode);
            mail.To = url.path(QUrl::FullyDecoded);
            const QUrlQuery query(url);
            mail.Subject = query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
            mail.Body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        } else {
            mail.Options << argument;
            if (argument == QLatin1String("--attach") && i + 1 < arguments.size())
                mail.Attachment = arguments.at(i + 1);
        }
    }
    return mail;
}

QList<FakeMailProgram::TMail> FakeMailProgram::Mails() const
{
    QList<TMail> mails;
    for (const QStringList& call : Calls())
        mails << Decode(call);
    return mails;
}

bool FakeMailProgram::SleepDone() const
{
    // The marker is never deleted, so this stays true after the first finished sleep.
    return QFile::exists(FDir.filePath(QStringLiteral("slept")));
}
