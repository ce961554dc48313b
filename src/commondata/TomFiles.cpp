/*
 * Turns a client folder, a kind and a title into the path of an RTF file, lists the files found
 * there and moves QTextDocument content in and out of them. Lookups go through findEntry, so a row
 * shown in capitals still leads to its file. Load resolves the path, then ReadDocument reads the
 * bytes and chooses between RTF and plain text; Save checks the target, makes the folder and
 * replaces the file it finds. Nothing is cached, so a call sees the folder as it is at that
 * moment.
 */
#include "commondata/TomFiles.h"

#include "commondata/RichText.h"
#include "commondata/RtfReader.h"
#include "commondata/RtfWriter.h"
#include "storage/AtomicFile.h"
#include "storage/Common.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextDocument>

#include <algorithm>

namespace TomFiles {

// The point is left out, as List ends a title there, and so are the path separators.
const QString TitleFilter = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789 -()");
const QString DefaultTitle = QStringLiteral("Standard TOM");

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The entry of `folder` called `name` in any letter case, the exact one first; empty when none.
QString findEntry(const QString& folder, const QString& name, QDir::Filters filters)
{
    const QDir dir(folder);
    // The exact name wins even where a case-sensitive file system holds another spelling beside
    // it. A hit of the wrong type, such as a file "TOM" when a folder is wanted, does not end the
    // search: the scan below may still find a folder "tom".
    if (QFileInfo(dir.filePath(name)).exists()) {
        const QFileInfo exact(dir.filePath(name));
        if ((filters & QDir::Dirs) ? exact.isDir() : exact.isFile())
            return exact.filePath();
    }
    // Sorting by name makes the choice repeatable when several spellings match, since the first
    // one is taken.
    const QStringList entries = dir.entryList(filters | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

} // namespace

bool AcceptsTitleKey(QChar key)
{
    // These control codes are not in TitleFilter, so without the cases the editing keys would be
    // refused like a forbidden character.
    switch (key.unicode()) {
    case 3: // copy
    case 8: // backspace
    case 17:
    case 22: // paste
    case 24: // cut
        return true;
    default:
        return TitleFilter.contains(key);
    }
}

QString FilterTitle(const QString& text)
{
    return TrimEx(text, TitleFilter);
}

QString UpperAZ(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        // 'a' (97) becomes 'A' (65), while "Büro" becomes "BüRO". QString::toUpper would also turn
        // "ß" into "SS", and the result would no longer match the file name when letter case is
        // ignored.
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(ushort(u - 32));
    }
    return result;
}

QString Folder(const QString& clientFolder)
{
    // The fallback path need not exist yet: Save creates it, and List returns no entries for it.
    const QString found = findEntry(clientFolder, DataFolder::TomFolder, QDir::Dirs);
    return found.isEmpty() ? DataFolder::Join(clientFolder, DataFolder::TomFolder) : found;
}

QString FileName(const QString& clientFolder, TTomKind kind, const QString& title)
{
    const QString name = TomKindText(kind) + QLatin1Char('_') + title + QStringLiteral(".rtf");
    if (!DataFolder::IsSafeName(name))
        throw EVelloxError(QStringLiteral("Ungültige Bezeichnung der TOMs Anlage: \"%1\"").arg(title));
    return DataFolder::Join(Folder(clientFolder), name);
}

QString Caption(TTomKind kind, const QString& title)
{
    return TomKindText(kind) + QLatin1Char(' ') + UpperAZ(title);
}

QString FileNameFromCaption(const QString& clientFolder, const QString& caption)
{
    // Text that does not begin with "AV" counts as "VA". mid(3) drops the kind and the blank, so
    // "VA STANDARD TOM" gives "VA_STANDARD TOM.rtf"; the capitals stay, and a file "VA_Standard
    // TOM.rtf" is then reached through FindIgnoringCase.
    const TTomKind kind = caption.startsWith(QLatin1String("AV"), Qt::CaseInsensitive) ? TTomKind::tkAV
                                                                                       : TTomKind::tkVA;
    return FileName(clientFolder, kind, caption.mid(3));
}

QVector<TTomEntry> List(const QString& clientFolder)
{
    QVector<TTomEntry> result;
    const QDir dir(Folder(clientFolder));
    if (!dir.exists())
        return result;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
            continue;
        TTomEntry entry;
        if (name.startsWith(QLatin1String("VA_"), Qt::CaseInsensitive))
            entry.Kind = TTomKind::tkVA;
        else if (name.startsWith(QLatin1String("AV_"), Qt::CaseInsensitive))
            entry.Kind = TTomKind::tkAV;
        else
            continue;
        // "VA_Praxis.2.rtf" gives the title "Praxis", and "VA_.rtf" gives an empty one and is
        // skipped. The entry keeps the real path because it cannot always be rebuilt from the
        // title.
        entry.Title = name.mid(3).section(QLatin1Char('.'), 0, 0);
        if (entry.Title.isEmpty())
            continue;
        // Of "VA_Test.rtf" and "VA_TEST.rtf" the one that comes first in name order stays. The
        // kind is compared too, so "AV_Test.rtf" remains beside them.
        const bool known = std::any_of(result.begin(), result.end(), [&](const TTomEntry& other) {
            return other.Kind == entry.Kind && other.Title.compare(entry.Title, Qt::CaseInsensitive) == 0;
        });
        if (known)
            continue;
        entry.FileName = info.filePath();
        result << entry;
    }
    std::stable_sort(result.begin(), result.end(), [](const TTomEntry& a, const TTomEntry& b) {
        if (a.Kind != b.Kind)
            return CompareTextAZ(TomKindText(a.Kind), TomKindText(b.Kind)) < 0;
        return CompareTextAZ(a.Title, b.Title) < 0;
    });
    return result;
}

QStringList Captions(const QString& clientFolder, TTomKind kind)
{
    QStringList captions;
    for (const TTomEntry& entry : List(clientFolder))
        if (entry.Kind == kind)
            captions << Caption(kind, entry.Title);
    std::stable_sort(captions.begin(), captions.end(),
                     [](const QString& a, const QString& b) { return CompareTextAZ(a, b) < 0; });
    return captions;
}

QString FindIgnoringCase(const QString& fileName)
{
    const QFileInfo info(fileName);
    QString folder = info.absolutePath();
    // Only the file name and its direct folder are matched loosely; the folders above must exist
    // as spelled. The folder is settled first, because the file is looked up inside the spelling
    // that exists.
    if (!QFileInfo(folder).isDir()) {
        const QFileInfo folderInfo(folder);
        folder = findEntry(folderInfo.absolutePath(), folderInfo.fileName(), QDir::Dirs);
        if (folder.isEmpty())
            return QString();
    }
    return findEntry(folder, info.fileName(), QDir::Files);
}

bool Exists(const QString& fileName)
{
    return !FindIgnoringCase(fileName).isEmpty();
}

bool ReadDocument(const QString& path, QTextDocument* document, const TWriteGuard& guard, QString* error)
{
    const QFileInfo info(path);
    // Write permission is what a read-only mark stands for here; links, and files that a linked
    // folder puts outside the data folder, are left alone.
    if (!info.isSymLink() && !AtomicFile::LeadsOutside(path, guard))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Covers a failed open as well as a failed read, since both leave their error in the QFile. It
    // has to stay ahead of the code below, which overwrites the document.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }

    if (RtfReader::IsRtf(bytes)) {
        RtfReader::Read(bytes, document);
    } else {
        // With undo off, the loaded text does not become a step the user could take back; the
        // previous setting is restored afterwards. The modified mark is cleared last, because
        // filling the document can set it.
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        document->clear();
        RichText::PrepareDocument(document);
        document->setPlainText(DecodePlainText(bytes));
        document->setUndoRedoEnabled(undo);
        document->setModified(false);
    }
    return true;
}

void Load(const QString& fileName, QTextDocument* document, const TWriteGuard& guard)
{
    const QString path = FindIgnoringCase(fileName);
    if (path.isEmpty())
        throw EFileError(MissingMessage(fileName), fileName);
    QString error;
    if (!ReadDocument(path, document, guard, &error))
        throw EFileError(OpenErrorMessage(fileName, error), fileName);
}

void Save(const QString& fileName, const QTextDocument& document, const TWriteGuard& guard)
{
    try {
        AtomicFile::ResolveTarget(fileName, guard); // no folder is made through a link that leads outside
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            throw EFileError(FolderErrorMessage(folder), fileName);

        // Writing to the spelling already on disk avoids a second file: with "VA_Test.rtf"
        // present, saving "VA_TEST.rtf" replaces the first and keeps its name.
        QString target = FindIgnoringCase(fileName);
        if (target.isEmpty())
            target = fileName;
        AtomicFile::Write(target, RtfWriter::Write(document), guard);
    } catch (const EWriteError& e) {
        throw EFileError(SaveErrorMessage(fileName, e.Reason()), fileName);
    }
}

QString ExistsMessage(const QString& title)
{
    // Save replaces an existing file without asking, so a caller that creates an attachment has to
    // test Exists first.
    return QStringLiteral("Die TOMs Anlage \"") + title
           + QStringLiteral("\" existiert bereits! Geben Sie eine andere Bezeichnung ein oder schließend Sie "
                            "diesen Dialog und bearbeiten Sie die vorhandene Anlage.");
}

QString MissingMessage(const QString& fileName)
{
    return QLatin1Char('"') + native(fileName)
           + QStringLiteral("\" kann nicht geöffnet werden! Stellen Sie sicher, dass die Datei vorhanden ist und "
                            "versuchen Sie es erneut!");
}

QString OpenErrorMessage(const QString& fileName, const QString& error)
{
    return QLatin1Char('"') + native(fileName)
           + QStringLiteral("\" kann nicht geöffnet werden! Stellen Sie sicher, dass die Datei von keinem anderen "
                            "Programm verwendet wird, Sie die Rechte haben die Datei zu öffnen und versuchen Sie es "
                            "erneut!\n\nFehler:\n")
           + error;
}

QString FolderErrorMessage(const QString& folder)
{
    return QStringLiteral("Es kann nicht gespeichert werden! Der Speicherordner \"") + native(folder)
           + QStringLiteral("\" kann nicht angelegt werden. Legen Sie den Ordner an und versuchen Sie es erneut.");
}

QString SaveErrorMessage(const QString& fileName, const QString& error)
{
    return QStringLiteral("Die Datei \"") + native(fileName)
           + QStringLiteral("\" kann nicht gespeichert werden! Stellen sie sicher, dass der Speicheordner "
                            "beschreibbar, das Laufwerk verfügbar und mindestens 1 MB Speicherplatz frei ist und Sie "
                            "die erforderlichen Rechte haben auf diesen Ordner zuzugreifen und in diesen zu "
                            "schreiben. Starten Sie gegebenenfalls dieses Programm mit Administratorrechten neu."
                            "\n\nFehler:\n")
           + error;
}

} // namespace TomFiles
