/*
 * Generates the text of a TOM attachment into a QTextDocument. Build empties the document, then
 * sends title, address, date, introduction and the sections of TomCatalog through one TBuilder,
 * which appends paragraph after paragraph at its cursor. The ticked items are looked up by section
 * index, so they must follow the order of TomCatalog::Sections. All spacing is made of empty
 * paragraphs rather than margins.
 */
#include "commondata/TomDocument.h"

#include "commondata/RichText.h"
#include "commondata/TomCatalog.h"
#include "commondata/TomFiles.h"
#include "platform/Clock.h"
#include "storage/ClientFiles.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace TomDocument {

// Stands for an empty check list as well as for an empty 6.1 text.
const QString NotApplicable = QStringLiteral("• nicht zutreffend");
const QString RebuildQuestion = QStringLiteral(
    "Sie haben Ihr TOMs-Verzeichnis manuell bearbeitet. Mit der Neuerstellung des Verzeichnisses gehen alle "
    "Änderungen verloren. Sie sollten das Verzeichnis neu erstellen, wenn Sie auf den vorherigen Seiten "
    "umfangreiche Änderungen vorgenommen haben oder die manuellen Änderungen am Verzeichnis nur unwesentlich "
    "sind.\n\nSoll das Verzeichnis jetzt neu erstellt werden?");
const QString CancelQuestion = QStringLiteral("Bearbeitung wirklich abbrechen?");
const QString ForbiddenEditorChars = QStringLiteral("%;|");

namespace {

struct TBlockFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Points = RichText::BaseFontPointSize;
    Qt::Alignment Align = Qt::AlignLeft;
};

TBlockFormat plain(int points, Qt::Alignment align = Qt::AlignLeft)
{
    TBlockFormat f;
    f.Points = points;
    f.Align = align;
    return f;
}

TBlockFormat bold(int points, Qt::Alignment align = Qt::AlignLeft)
{
    TBlockFormat f = plain(points, align);
    f.Bold = true;
    return f;
}

// A line break inside a text starts a new paragraph.
QStringList paragraphs(const QString& text)
{
    // "\r\n" has to come first in the pattern, otherwise "a\r\nb" would split into three parts
    // with an empty one in the middle. An empty text yields one empty paragraph, not none.
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// Expects a document that has just been cleared, because it reuses the single paragraph such a
// document still has. Use one builder for the whole text; a second one would start again at the
// top.
class TBuilder
{
public:
    explicit TBuilder(QTextDocument* document)
        : FCursor(document)
    {
    }

    // Spaced: one empty paragraph before and one after the block.
    void Append(const QStringList& texts, const TBlockFormat& format, bool spaced = false)
    {
        if (spaced)
            paragraph(QString(), format);
        for (const QString& text : texts)
            paragraph(text, format);
        if (spaced)
            paragraph(QString(), format);
    }

private:
    void paragraph(const QString& text, const TBlockFormat& format)
    {
        QTextCharFormat chars;
        chars.setFontFamily(RichText::BaseFontFamily);
        chars.setFontPointSize(format.Points);
        chars.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
        chars.setFontItalic(format.Italic);
        chars.setFontUnderline(format.Underline);
        QTextBlockFormat block;
        block.setAlignment(format.Align);
        // A QTextDocument is never without a block. Inserting one for the first text too would
        // leave a stray empty paragraph at the top.
        if (FFirst) { // the document's own first paragraph
            FCursor.setBlockFormat(block);
            FCursor.setBlockCharFormat(chars);
            FFirst = false;
        } else {
            FCursor.insertBlock(block, chars);
        }
        // Empty paragraphs keep their height through the block's character format set above. Texts
        // should arrive already split, since insertText turns a "\n" into a further paragraph.
        if (!text.isEmpty())
            FCursor.insertText(text, chars);
    }

    QTextCursor FCursor;
    bool FFirst = true;
};

void appendMeasures(TBuilder& builder, const QString& listName, const QStringList& ticked)
{
    TBlockFormat italic = plain(8);
    italic.Italic = true;
    builder.Append({QString()}, plain(8));
    builder.Append({listName}, italic);
    if (ticked.isEmpty()) {
        builder.Append({NotApplicable}, plain(8));
        return;
    }
    QStringList items;
    for (const QString& item : ticked)
        items << QStringLiteral("• ") + item;
    builder.Append(items, plain(8));
}

} // namespace

// The upper-casing covers the whole line, title included; umlauts in a title stay as typed.
QString TitleLine(TTomKind kind, const QString& title)
{
    return TomFiles::UpperAZ(QStringLiteral("Anlage ") + TomKindText(kind) + QLatin1Char(' ') + title);
}

// QDate and QLocale both count weekdays from 1 for Monday to 7 for Sunday, so 1 gives "Montag".
QString StandDate(const QDate& date)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    return german.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ")
           + date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString ClientAddress(const TClientData& client, TTomKind kind)
{
    return kind == TTomKind::tkVA ? client.RespData : client.PcData;
}

void Build(QTextDocument* document, const TTomDocumentData& data)
{
    Build(document, data, Clock::Today());
}

void Build(QTextDocument* document, const TTomDocumentData& data, const QDate& date)
{
    const bool undo = document->isUndoRedoEnabled();
    // Switched off while generating so that no undo step is recorded; the caller's setting is
    // restored at the end.
    document->setUndoRedoEnabled(false);
    document->clear();
    RichText::PrepareDocument(document);

    TBuilder b(document);
    TBlockFormat title = bold(10, Qt::AlignHCenter);
    title.Italic = true;
    title.Underline = true;
    b.Append({TitleLine(data.Kind, data.Title)}, title, true);
    b.Append({QStringLiteral("Technische und organisatorische Maßnahmen (TOM)"),
              QStringLiteral("im Sinne des Artikel 32 DS-GVO")},
             bold(10, Qt::AlignHCenter), true);
    b.Append(QStringList{QStringLiteral("der Organisation oder Privatperson"), QString()}
                 + paragraphs(data.ClientAddress),
             plain(9, Qt::AlignHCenter), true);
    // The two empty texts and the closing one from `spaced` leave three empty paragraphs below the
    // date.
    b.Append({QStringLiteral("Stand"), StandDate(date), QString(), QString()}, plain(9, Qt::AlignHCenter), true);
    b.Append(TomCatalog::Introduction(), plain(8), true);

    const QVector<TomCatalog::TTomSection>& sections = TomCatalog::Sections();
    // Starts empty, so the first section prints its chapter heading. Sections of one chapter must
    // be adjacent, or the heading would be repeated.
    QString chapter;
    for (int i = 0; i < sections.size(); ++i) {
        const TomCatalog::TTomSection& section = sections.at(i);
        if (section.ChapterHeading != chapter) {
            chapter = section.ChapterHeading;
            b.Append({QString(), chapter}, bold(9), true);
        }
        b.Append({section.Heading}, bold(8));
        b.Append(paragraphs(section.Description) + QStringList{QString(), QString()}, plain(8));
        if (section.HasMeasures) {
            // value(i) gives an empty list when the index is out of range, which appendMeasures
            // prints as not applicable.
            appendMeasures(b, TomCatalog::TechnicalListName, data.TickedTechnical.value(i));
            appendMeasures(b, TomCatalog::OrganisationalListName, data.TickedOrganisational.value(i));
        } else if (data.ThirdCountry.trimmed().isEmpty()) {
            b.Append({NotApplicable}, plain(8));
        } else {
            // Trimming served only to test for content; the text is printed as typed, with its own
            // line breaks as paragraphs.
            b.Append(paragraphs(data.ThirdCountry), plain(8));
        }
        // Four line breaks split into five empty texts, so five empty paragraphs follow each
        // section.
        b.Append(paragraphs(QStringLiteral("\n\n\n\n")), plain(8));
    }

    document->setUndoRedoEnabled(undo);
    // Has to come after the last change, since each insertion marks the document as modified.
    document->setModified(false);
}

} // namespace TomDocument
