/*
 * Turns the raw arguments into a TArguments or ends the call with a usage error. The parser knows
 * the options of all commands together, so a table of commands decides afterwards which of them
 * fit the one given and how many arguments it takes. Values are copied as text; their meaning is
 * left to the commands. Help and version requests return before a command is looked for.
 */
#include "cli/CliArguments.h"

#include "cli/Cli.h"

#include <QCommandLineParser>
#include <QHash>

namespace Cli {

namespace {

// One row per command. An option must be registered with the parser in ParseArguments() and also
// stand here, or it is refused as unknown or as not belonging to the command.
struct TCommand {
    const char* Name;
    QStringList Options;
    // The exact number of arguments after the command, neither a minimum nor a maximum. When it is
    // above 0, Argument must be set for the message.
    int Positional;
    const char* Argument; // what the positional argument is, for the message when it is missing
};

// The list is built once and lives until the program ends, so a pointer to one of its rows stays
// valid.
const QVector<TCommand>& commands()
{
    static const QVector<TCommand> list{
        {"mandanten", {}, 0, nullptr},
        {"drucken",
         {QStringLiteral("seite"), QStringLiteral("teile"), QStringLiteral("taetigkeit"),
          QStringLiteral("ansprechpartner"), QStringLiteral("format"), QStringLiteral("stichtag"),
          QStringLiteral("aenderungen"), QStringLiteral("von"), QStringLiteral("bis"),
          QStringLiteral("vollstaendigkeit"), QStringLiteral("ausgabe")},
         1,
         "der Mandant"},
        {"pruefen", {QStringLiteral("json")}, 0, nullptr},
        {"sichern", {QStringLiteral("ausgabe"), QStringLiteral("kennwort-datei")}, 0, nullptr},
        {"wiederherstellen", {QStringLiteral("kennwort-datei")}, 1, "die Sicherungsdatei"},
    };
    return list;
}

const QStringList& commonOptions()
{
    static const QStringList names{QStringLiteral("data"), QStringLiteral("user"), QStringLiteral("password-file"),
                                   QStringLiteral("help"), QStringLiteral("version")};
    return names;
}

} // namespace

TArguments ParseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Makes "-data" mean the same as "--data"; by default the parser would read it as the short
    // options d, a, t and a.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto value = [&parser](const char* name, const char* valueName) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(valueName)));
    };
    const auto flag = [&parser](const QStringList& names) { parser.addOption(QCommandLineOption(names)); };
    flag({QStringLiteral("h"), QStringLiteral("help")});
    flag({QStringLiteral("v"), QStringLiteral("version")});
    value("data", "ORDNER");
    value("user", "NAME");
    value("password-file", "DATEI");
    value("seite", "SEITE");
    value("teile", "LISTE");
    value("taetigkeit", "NR");
    flag({QStringLiteral("ansprechpartner")});
    value("format", "FORMAT");
    value("stichtag", "DATUM");
    flag({QStringLiteral("aenderungen")});
    value("von", "DATUM");
    value("bis", "DATUM");
    flag({QStringLiteral("vollstaendigkeit")});
    value("ausgabe", "DATEI");
    flag({QStringLiteral("json")});
    value("kennwort-datei", "DATEI");

    // The parser skips the first entry as the program's name, which the caller has left out.
    // parse() only reports errors, whereas process() would end the program by itself.
    if (!parser.parse(QStringList{QStringLiteral("vellox-cli")} + arguments))
        Usage(parser.errorText());

    TArguments a;
    // Help wins over version when both are given, and neither needs a valid command; an unknown
    // option has already failed above.
    if (parser.isSet(QStringLiteral("help"))) {
        a.Request = TArguments::TRequest::Help;
        return a;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        a.Request = TArguments::TRequest::Version;
        return a;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        Usage(QStringLiteral("Es fehlt der Befehl: mandanten, drucken, pruefen, sichern oder wiederherstellen."));
    a.Command = positional.first();
    a.Positional = positional.mid(1);
    const TCommand* command = nullptr;
    for (const TCommand& c : commands()) {
        if (a.Command == QLatin1String(c.Name))
            command = &c;
    }
    if (!command)
        Usage(QStringLiteral("Unbekannter Befehl \"%1\".").arg(a.Command));
    // Names come back as they were typed, so "-h" appears as "h" and not as "help".
    for (const QString& name : parser.optionNames()) {
        // Short names stand for their long ones; both belong to every command.
        if (name == QLatin1String("h") || name == QLatin1String("v") || commonOptions().contains(name))
            continue;
        if (!command->Options.contains(name))
            Usage(QStringLiteral("Die Option --%1 gehört nicht zum Befehl \"%2\".").arg(name, a.Command));
    }
    if (a.Positional.size() < command->Positional)
        Usage(QStringLiteral("Dem Befehl \"%1\" fehlt %2.").arg(a.Command, QString::fromUtf8(command->Argument)));
    // The message counts the command as the first argument: for "pruefen x" the surplus one is 0 +
    // 2, the second.
    if (a.Positional.size() > command->Positional)
        Usage(QStringLiteral("Der Befehl \"%1\" nimmt %2 Argumente; überzählig ist das %3. Argument.")
                  .arg(a.Command,
                       command->Positional == 0 ? QStringLiteral("keine") : QString::number(command->Positional))
                  .arg(command->Positional + 2));

    // An option that was not given yields an empty text, so the commands cannot tell it from one
    // given with an empty value.
    const auto text = [&parser](const char* name) { return parser.value(QString::fromLatin1(name)); };
    const auto isSet = [&parser](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    a.Data = text("data");
    a.User = text("user");
    a.PasswordFile = text("password-file");
    a.Side = text("seite");
    a.Parts = text("teile");
    a.Activity = text("taetigkeit");
    a.Contacts = isSet("ansprechpartner");
    a.Format = text("format");
    a.AsOf = text("stichtag");
    a.Changes = isSet("aenderungen");
    a.From = text("von");
    a.To = text("bis");
    a.Completeness = isSet("vollstaendigkeit");
    a.Output = text("ausgabe");
    a.Json = isSet("json");
    a.ArchivePasswordFile = text("kennwort-datei");
    return a;
}

} // namespace Cli
