#pragma once

#include <QString>
#include <QStringList>

// Hands a new mail to the user's mail program, which shows it in its compose window for the user
// to check and send. Here that is `xdg-email` of the desktop: the program is looked up on PATH
// and started with its arguments as a list, never through a shell. Recipient, subject and body
// go to it as one "mailto:" address that we encode ourselves: given as --subject and --body,
// xdg-email passes the texts through the shell's echo, which turns "\n" into a line break and
// drops everything after "\c".
namespace MailClient {

// The program that takes the mail.
extern const QString ProgramName;

struct TMail {
    QString RecipientName; // may be empty: the address alone
    QString RecipientAddress;
    QString Subject;
    QString Body;       // plain text, lines separated by line breaks
    QString Attachment; // at most one file; empty for none
};

struct TResult {
    bool Ok = false;
    // Why the mail program did not take the mail, in German.
    QString Error;
};

// The recipient as a mail address with display name: "Name <address>". A name with characters
// that mail addresses reserve (brackets, commas, quotes, ...) or that could pass for an option is
// quoted; without a name it is the address alone. So is it for a name with an apostrophe:
// xdg-email hands Thunderbird the recipient decoded between apostrophes ("to='...'"), where one
// inside the name would end the field and let the rest pass for further fields (an attachment
// of any file); no encoding survives that hand-over, and the address alone reaches every mail
// program intact.
QString Recipient(const QString& name, const QString& address);

// "mailto:" + recipient + "?subject=...&body=...": every character percent-encoded as UTF-8 but
// letters, digits and "-._~@/", every line break of the body as CR LF; empty texts left out.
QString MailtoAddress(const TMail& mail);

// The arguments of the program for `mail`: "--utf8" (when `utf8`: the attachment's path is given
// in the encoding of the locale), "--attach" and the file when there is one, the mailto address.
QStringList Arguments(const TMail& mail, bool utf8);

// Starts the mail program and waits for its answer while the user interface goes on (pending
// events are processed). Exit status 0 means the mail was handed over. A program that is still
// running after the hand-over wait has shown its compose window (some mail programs, Thunderbird
// when it was not running yet, keep the starting command until they are closed): it counts as
// handed over and runs on.
TResult Send(const TMail& mail);

// How long Send() waits for the program before it counts the mail as handed over; tests shorten it.
void SetHandOverWait(int milliseconds);
int HandOverWait();

} // namespace MailClient
