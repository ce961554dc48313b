#pragma once

#include <QString>
#include <QStringList>

// The command line of vellox-cli: one command, its arguments and options. Passwords never come
// from here: there is no option that takes one.
namespace Cli {

struct TArguments {
    enum class TRequest { Run, Help, Version };
    TRequest Request = TRequest::Run;

    QString Command;
    QStringList Positional; // after the command

    // Every command.
    QString Data;
    QString User;
    QString PasswordFile;

    // "drucken".
    QString Side;
    QString Parts;
    QString Activity;
    bool Contacts = false;
    QString Format;
    QString AsOf;
    bool Changes = false;
    QString From;
    QString To;
    bool Completeness = false;
    QString Output; // also "sichern"

    // "pruefen".
    bool Json = false;

    // "sichern", "wiederherstellen".
    QString ArchivePasswordFile;
};

// Reads the arguments (without the program's name). Throws EExit (exError) for a wrong call:
// an unknown command or option, an option that does not belong to the command, a missing or
// surplus argument.
TArguments ParseArguments(const QStringList& arguments);

// The text of "--help", in German; help2man makes the manual page from it.
QString HelpText();

} // namespace Cli
