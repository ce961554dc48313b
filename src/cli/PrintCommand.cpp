/*
 * Writes one document about a client to a file: the record itself, its state on a given day, a
 * report of changes or a check of completeness. The arguments are validated completely before the
 * session is opened, so a wrong option is refused without touching the data folder. Validation
 * also settles format, side, document and selection in fields that the later steps rely on. HTML
 * and PDF documents end in one shared output step; the other formats are built and written on
 * their own path. Attachments that could not be read do not stop the run but change its exit code.
 */
#include "cli/Commands.h"

#include "activities/ActivityIndex.h"
#include "audit/ChangeReport.h"
#include "audit/Completeness.h"
#include "audit/RecordAsOf.h"
#include "cli/CliSession.h"
#include "cli/PrintOutput.h"
#include "exchange/ClientExchange.h"
#include "export/ExportRun.h"
#include "platform/Clock.h"
#include "reports/ReportRun.h"
#include "reports/ReportSections.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

namespace {

// Set in validate() from the options; Record is what remains when none of the three options for
// another document is given.
enum class TDocument { Record, AsOf, Changes, Completeness };

struct TPart {
    const char* Name;
    TReportBox Box;
};

// The words accepted by --teile and the boxes they tick. The table is searched by word in
// selectionOf and by box in partName, so a word or a box may stand here only once. The contact
// boxes are missing on purpose of the lookup: they are ticked by --ansprechpartner, not by a word.
const TPart Parts[] = {
    {"vorblatt", boxGeneralForm},
    {"uebersicht", boxOverview},
    {"taetigkeit", boxShedule},
    {"taetigkeiten", boxShedules},
    {"tom", boxTOMs},
    {"evaluierung", boxEvaluate},
    {"profiling", boxProfiling},
    {"scoring", boxScoring},
    {"risiken", boxRisks},
    {"software", boxSoftware},
    {"abteilungen", boxDepartments},
    {"subunternehmer", boxSubcontractors},
};

// Lower case, because validate() folds the given format before it looks here. A format added here
// also needs its branch in record(), where the last case of the choice is csv.
const QStringList Formats{QStringLiteral("html"), QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("odt"),
                          QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("json")};

// The reverse of sideOf, for messages. The value shtNone stands for both sides together, not for a
// missing choice.
QString sideName(TSheduleType side)
{
    switch (side) {
    case shtResp:
        return QStringLiteral("verantwortlicher");
    case shtPC:
        return QStringLiteral("auftragsverarbeiter");
    case shtNone:
        break;
    }
    return QStringLiteral("gemeinsam");
}

TSheduleType sideOf(const QString& text)
{
    // Without --seite the side is the "verantwortlicher", so an empty text never means both sides.
    if (text.isEmpty() || text == QLatin1String("verantwortlicher"))
        return shtResp;
    if (text == QLatin1String("auftragsverarbeiter"))
        return shtPC;
    if (text == QLatin1String("gemeinsam"))
        return shtNone;
    // No value is returned after this call: the function relies on Usage not coming back, as do
    // the other parsers below.
    Usage(QStringLiteral("--seite ist verantwortlicher, auftragsverarbeiter oder gemeinsam, nicht \"%1\".").arg(text));
}

QString partName(TReportBox box)
{
    for (const TPart& part : Parts) {
        if (part.Box == box)
            return QString::fromLatin1(part.Name);
    }
    return QString();
}

// The ticked sections of --teile (the complete record without it), checked as the dialogs
// enable their boxes for the side; --ansprechpartner ticks the contact options that belong to them.
TReportSelection selectionOf(const TArguments& a, TSheduleType side, const QVector<TReportBox>& defaults)
{
    TReportSelection selection;
    // A default section that the side does not have is left out silently, while the loop below
    // refuses one that the user named.
    if (a.Parts.isEmpty()) {
        for (const TReportBox box : defaults)
            selection.Set(box, ReportSections::EnabledFor(box, side));
    }
    // Empty pieces are dropped and blanks trimmed, so "tom, ,risiken" is not the same as
    // "tom,,risiken": the blank piece is looked up as an empty name and refused.
    for (const QString& given : a.Parts.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = given.trimmed();
        const TPart* found = nullptr;
        for (const TPart& part : Parts) {
            if (name == QLatin1String(part.Name))
                found = &part;
        }
        if (!found)
            Usage(QStringLiteral("Den Teil \"%1\" gibt es nicht.").arg(name));
        if (!ReportSections::EnabledFor(found->Box, side))
            Usage(QStringLiteral("Den Teil \"%1\" gibt es für die Seite \"%2\" nicht.").arg(name, sideName(side)));
        selection.Set(found->Box, true);
    }
    // Checked after the loop, so the order in which the two words were given does not matter.
    if (selection[boxShedule] && selection[boxShedules])
        Usage(QStringLiteral("Die Teile \"taetigkeit\" und \"taetigkeiten\" schließen einander aus."));
    // Reached with no section ticked when --teile holds only commas, for example.
    if (ReportSections::SectionCount(selection) == 0)
        Usage(QStringLiteral("--teile nennt keinen Teil."));
    // A contact box follows its section and is not refused where it does not apply: "--teile tom
    // --ansprechpartner" ticks no contact box at all.
    if (a.Contacts) {
        const std::pair<TReportBox, TReportBox> contacts[] = {{boxShedules, boxShedulesWithContact},
                                                              {boxShedule, boxSheduleWithContact},
                                                              {boxDepartments, boxDepartmentsWithContact},
                                                              {boxSubcontractors, boxSubcontractorsWithContact}};
        for (const auto& [section, contact] : contacts)
            selection.Set(contact, selection[section] && ReportSections::EnabledFor(contact, side));
    }
    return selection;
}

QDateTime momentOf(const QString& text, const char* option, bool endOfDay)
{
    const QString t = text.trimmed();
    for (const char* format : {"dd.MM.yyyy", "yyyy-MM-dd"}) {
        // The whole text must match the format, so a date followed by a time fails here and
        // reaches the second loop. A day that does not exist, such as 30.02.2024, fails in both.
        const QDate day = QDate::fromString(t, QString::fromLatin1(format));
        if (day.isValid())
            return endOfDay ? QDateTime(day, QTime(23, 59, 59, 999)) : QDateTime(day, QTime(0, 0));
    }
    for (const char* format : {"dd.MM.yyyy HH:mm", "dd.MM.yyyy HH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss",
                               "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        QDateTime moment = QDateTime::fromString(t, QString::fromLatin1(format));
        if (moment.isValid())
            return moment;
    }
    Usage(QStringLiteral("--%1: \"%2\" ist kein Datum (TT.MM.JJJJ oder JJJJ-MM-TT, auch mit Uhrzeit hh:mm[:ss]).")
              .arg(QString::fromLatin1(option), text));
}

// Stricter than momentOf: the state is taken for a whole day, so a text with a time is refused.
QDate dayOf(const QString& text)
{
    for (const char* format : {"dd.MM.yyyy", "yyyy-MM-dd"}) {
        const QDate day = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
        if (day.isValid())
            return day;
    }
    Usage(QStringLiteral("--stichtag: \"%1\" ist kein Datum (TT.MM.JJJJ oder JJJJ-MM-TT).").arg(text));
}

// One run of the command. It keeps references to the arguments, context and console, which must
// outlive it; RunPrint uses it as a temporary within one call.
class TPrint
{
public:
    TPrint(const TArguments& arguments, const TContext& context, const TConsole& console)
        : A(arguments)
        , FContext(context)
        , FConsole(console)
    {
    }

    int Run()
    {
        // Has to come first: the steps below use FFormat, FSide, FDocument and FSelection, which
        // are set here.
        validate();
        CatchStopSignals();
        FSession = OpenSession(A, FConsole);
        FClient = FSession.Client(A.Positional.first());
        const QString target = PrintOutput::Target(A.Output);
        switch (FDocument) {
        case TDocument::Record:
            record(target);
            break;
        case TDocument::AsOf: {
            TReportRunOptions options = RecordAsOf::Options(FClient, SideOf(FSide), dayOf(A.AsOf), FContext.Application,
                                                            FContext.Version);
            // RecordAsOf::Options brings its own selection; it is replaced only when --teile was
            // given. validate() has already limited these parts to the three that this document
            // offers.
            if (!A.Parts.isEmpty())
                options.Selection = selectionOf(A, FSide, {});
            report(options, target);
            break;
        }
        case TDocument::Changes:
            changes(target);
            break;
        case TDocument::Completeness:
            html(Completeness::Document(Completeness::Check(FClient, SideOf(FSide)), Clock::Now(), FContext.Application,
                                        FContext.Version),
                 QStringLiteral("Vollständigkeitsprüfung"), target);
            break;
        }
        FConsole.Out(QStringLiteral("Geschrieben: %1").arg(QDir::toNativeSeparators(target)));
        // The file exists and is named above, but a script must be able to tell that it is
        // incomplete, hence the different exit code.
        if (FAttachmentFailed) {
            FConsole.Err(QStringLiteral("Das Dokument ist geschrieben, aber ohne die TOM-Anlagen, die sich nicht lesen "
                                        "ließen (siehe oben)."));
            return exRefused;
        }
        return exOk;
    }

private:
    // Everything that the arguments alone decide, before the data folder is opened.
    void validate()
    {
        if (A.Output.isEmpty())
            Usage(QStringLiteral("Es fehlt --ausgabe DATEI: die Datei, die geschrieben wird."));
        // --format wins over the file's ending. Without it, "Bericht.PDF" gives "pdf"; a name
        // without an ending gives an empty text, which is refused below.
        FFormat = A.Format.isEmpty() ? QFileInfo(A.Output).suffix().toLower() : A.Format.toLower();
        if (!Formats.contains(FFormat))
            Usage(A.Format.isEmpty()
                      ? QStringLiteral("Es fehlt --format: die Endung von --ausgabe ist keines der "
                                       "Formate html, pdf, docx, odt, xlsx, csv, json.")
                      : QStringLiteral("Das Format \"%1\" gibt es nicht: html, pdf, docx, odt, xlsx, csv "
                                       "oder json.")
                            .arg(A.Format));
        FSide = sideOf(A.Side);
        // Counts the options given, so that any two of them are refused and the choice below never
        // has to prefer one.
        const int documents = int(!A.AsOf.isEmpty()) + int(A.Changes) + int(A.Completeness);
        if (documents > 1)
            Usage(QStringLiteral("--stichtag, --aenderungen und --vollstaendigkeit schließen einander aus."));
        FDocument = !A.AsOf.isEmpty() ? TDocument::AsOf
                    : A.Changes       ? TDocument::Changes
                    : A.Completeness  ? TDocument::Completeness
                                      : TDocument::Record;
        if (FDocument != TDocument::Changes && (!A.From.isEmpty() || !A.To.isEmpty()))
            Usage(QStringLiteral("--von und --bis gehören zu --aenderungen."));
        // The record has rules of its own for each format. Everything after this block applies
        // only to the three other documents.
        if (FDocument == TDocument::Record) {
            validateRecord();
            return;
        }
        if (FFormat != QLatin1String("html") && FFormat != QLatin1String("pdf"))
            Usage(QStringLiteral("Dieses Dokument gibt es als html oder pdf, nicht als %1.").arg(FFormat));
        if (FSide == shtNone)
            Usage(QStringLiteral(
                "Dieses Dokument gilt für eine Seite: --seite verantwortlicher oder auftragsverarbeiter."));
        if (!A.Activity.isEmpty() || A.Contacts)
            Usage(QStringLiteral(
                "--taetigkeit und --ansprechpartner gehören zum Verzeichnis, nicht zu diesem Dokument."));
        if (FDocument == TDocument::AsOf) {
            // Called only for its check; the day is parsed again in Run(). A bad date is thus
            // refused before the data folder is opened.
            dayOf(A.AsOf);
            if (!A.Parts.isEmpty()) {
                // The defaults are empty because --teile is known to be given here, and
                // selectionOf uses them only without it. The selection is built to check the words
                // and is then dropped.
                const TReportSelection selection = selectionOf(A, FSide, {});
                for (int box = 0; box < SectionBoxCount; ++box) {
                    const auto b = TReportBox(box);
                    if (selection[b] && b != boxGeneralForm && b != boxShedules && b != boxTOMs)
                        Usage(QStringLiteral(
                                  "Zum Stichtag gibt es die Teile vorblatt, taetigkeiten und tom, nicht \"%1\".")
                                  .arg(partName(b)));
                }
            }
        } else if (!A.Parts.isEmpty()) {
            Usage(QStringLiteral("--teile gehört zum Verzeichnis und zum Stichtag, nicht zu diesem Dokument."));
        }
        // The results are dropped as above. Whether the beginning lies after the end is decided in
        // changes(), because a missing beginning is taken from the client's data.
        if (!A.From.isEmpty())
            momentOf(A.From, "von", false);
        if (!A.To.isEmpty())
            momentOf(A.To, "bis", true);
    }

    void validateRecord()
    {
        const bool tables = FFormat == QLatin1String("xlsx") || FFormat == QLatin1String("csv");
        // The exchange file has no side or parts, so FSelection stays empty and an option that
        // would have no effect is refused instead of ignored.
        if (FFormat == QLatin1String("json")) {
            if (!A.Parts.isEmpty() || !A.Side.isEmpty() || !A.Activity.isEmpty() || A.Contacts)
                Usage(QStringLiteral("Das Format json enthält den ganzen Mandanten: --teile, --seite, --taetigkeit und "
                                     "--ansprechpartner gelten nicht."));
            return;
        }
        if (tables) {
            if (!A.Parts.isEmpty() || !A.Activity.isEmpty())
                Usage(QStringLiteral(
                    "Die Tabellen (xlsx, csv) haben keine Teile: --teile und --taetigkeit gelten nicht."));
            // Only csv is tied to one side; xlsx passes with "gemeinsam".
            if (FFormat == QLatin1String("csv") && FSide == shtNone)
                Usage(QStringLiteral(
                    "csv enthält die Verarbeitungstätigkeiten einer Seite: --seite verantwortlicher oder "
                    "auftragsverarbeiter."));
            // The tables take no parts, so only these two contact boxes are set, directly and
            // without their sections.
            FSelection.Set(boxShedulesWithContact, A.Contacts);
            FSelection.Set(boxDepartmentsWithContact, A.Contacts);
            return;
        }
        FSelection = selectionOf(A, FSide, ReportSections::Presets(prComplete));
        const bool documents = FFormat == QLatin1String("docx") || FFormat == QLatin1String("odt");
        if (documents && FSelection[boxShedule])
            Usage(QStringLiteral("Word und OpenDocument enthalten alle Verarbeitungstätigkeiten, nicht eine: der Teil "
                                 "\"taetigkeit\" gilt dort nicht."));
        // Part and number must come together: the two conditions differ exactly when one is given
        // without the other, and the ticked box then tells which message fits.
        if (FSelection[boxShedule] != !A.Activity.isEmpty())
            Usage(FSelection[boxShedule] ? QStringLiteral("Zum Teil \"taetigkeit\" gehört --taetigkeit NR.")
                                         : QStringLiteral("--taetigkeit gehört zum Teil \"taetigkeit\"."));
    }

    void record(const QString& target)
    {
        // Written straight from the client folder; neither the side nor the selection plays a
        // part.
        if (FFormat == QLatin1String("json")) {
            ClientExchange::WriteFile(FClient, target, FClient.Store().Author());
            return;
        }
        if (FFormat == QLatin1String("html") || FFormat == QLatin1String("pdf")) {
            TReportRunOptions options;
            options.Folder = FClient;
            options.Side = FSide;
            options.Selection = FSelection;
            options.SelectedActivity = selectedActivity();
            options.Application = FContext.Application;
            options.Version = FContext.Version;
            report(options, target);
            return;
        }
        TExportRunOptions options;
        options.Record.Folder = FClient;
        options.Record.Side = FSide;
        options.Record.Selection = FSelection;
        options.Record.Author = FClient.Store().Author();
        // The last case needs no test of its own: json, html and pdf have returned above, and
        // validate() admits no format outside the list.
        options.Format = FFormat == QLatin1String("docx")   ? TExportFormat::Docx
                         : FFormat == QLatin1String("odt")  ? TExportFormat::Odt
                         : FFormat == QLatin1String("xlsx") ? TExportFormat::Xlsx
                                                            : TExportFormat::Csv;
        TExportRun run(options);
        run.OnAttachmentFailure = [this](const QString& message) { attachmentFailed(message); };
        // Lets the builder ask for a stop while it works; a stop that came during the build is
        // handled right after it, before the target is written.
        run.StopRequested = [] { return StopRequested(); };
        const std::optional<QByteArray> bytes = run.Build(Clock::Now());
        PrintOutput::StopIfRequested();
        if (bytes)
            PrintOutput::WriteBytes(*bytes, target, FClient);
    }

    // The activity of the part "taetigkeit": one the grid of its side lists.
    QString selectedActivity() const
    {
        // Without the part "taetigkeit" the number is empty. With it, validateRecord() has made
        // sure that --taetigkeit is given.
        if (!FSelection[boxShedule])
            return QString();
        bool ok = false;
        const int number = A.Activity.trimmed().toInt(&ok);
        bool listed = false;
        // A text that is no number leaves listed false and ends in the same message as a number
        // that does not exist.
        if (ok) {
            for (const ActivityIndex::TActivityEntry& entry : ActivityIndex::Read(FClient, SideOf(FSide)).Entries)
                listed = listed || (entry.Number == number && entry.IsListed());
        }
        if (!listed)
            Fail(QStringLiteral("Eine aktive Verarbeitungstätigkeit Nr. %1 gibt es auf der Seite \"%2\" nicht.")
                     .arg(A.Activity, sideName(FSide)));
        // Returns the parsed number, not the given text, so "007" is passed on as "7".
        return QString::number(number);
    }

    // Shared by the record and the state on a day, which differ only in their options. The title
    // comes from the selection, so it must be final before this call.
    void report(const TReportRunOptions& options, const QString& target)
    {
        TReportRun run(options);
        run.OnAttachmentFailure = [this](const QString& message) { attachmentFailed(message); };
        run.StopRequested = [] { return StopRequested(); };
        const std::optional<TReportDocument> doc = run.Build();
        PrintOutput::StopIfRequested();
        if (doc)
            html(*doc, ReportSections::Title(options.Selection), target);
    }

    void changes(const QString& target)
    {
        // Taken once, so that the end of the period, a default beginning and the document's own
        // time agree with each other.
        const QDateTime now = Clock::Now();
        const QDateTime submission = ChangeReport::LastSubmission(FClient);
        QDateTime from;
        // The beginning is the first of these that exists: --von, the last submission, the
        // creation of the client, one year before now. A client without a submission, created on
        // 01.03.2024, is thus reported from that day on.
        if (!A.From.isEmpty())
            from = momentOf(A.From, "von", false);
        else if (submission.isValid())
            from = submission;
        else
            from = ChangeReport::ClientCreated(FClient).isValid() ? ChangeReport::ClientCreated(FClient)
                                                                  : now.addYears(-1);
        const QDateTime to = A.To.isEmpty() ? now : momentOf(A.To, "bis", true);
        // Equal moments pass. The defaults can also lead here, for instance when --bis lies before
        // the last submission.
        if (from > to)
            Usage(QStringLiteral("Der Beginn des Zeitraums liegt nach seinem Ende!"));
        // Compares the moments, not the origin: a --von that names exactly the last submission
        // counts as well.
        const bool sinceSubmission = submission.isValid() && from == submission;
        html(ChangeReport::Document(ChangeReport::Compute(FClient, SideOf(FSide), from, to), now, sinceSubmission,
                                    FContext.Application, FContext.Version),
             QStringLiteral("Änderungsbericht"), target);
    }

    // The document as HTML or PDF.
    void html(const TReportDocument& doc, const QString& title, const QString& target)
    {
        // The last point at which a stop is noticed here before the output is handed over, also
        // for documents that were built without a stop callback.
        PrintOutput::StopIfRequested();
        if (FFormat == QLatin1String("pdf"))
            PrintOutput::WritePdf(doc, title, target, FSession, FClient, FContext, FConsole);
        else
            PrintOutput::WriteHtml(doc, target, FClient);
    }

    // Called back during a build. It reports each message at once and only remembers the failure,
    // so the build goes on and Run() picks the exit code at the end.
    void attachmentFailed(const QString& message)
    {
        FAttachmentFailed = true;
        FConsole.Err(message);
    }

    const TArguments& A;
    const TContext& FContext;
    const TConsole& FConsole;
    // Declared before FClient, so that the client folder is destroyed before the session it came
    // from.
    TSession FSession;
    TClientFolder FClient;
    // Lower case and one of Formats once validate() has returned; the comparisons in this class
    // rely on that.
    QString FFormat;
    TSheduleType FSide = shtResp;
    TDocument FDocument = TDocument::Record;
    // Filled only for the record. The state on a day carries its selection in its own options.
    TReportSelection FSelection;
    bool FAttachmentFailed = false;
};

} // namespace

int RunPrint(const TArguments& arguments, const TContext& context, const TConsole& console)
{
    return TPrint(arguments, context, console).Run();
}

} // namespace Cli
