#pragma once

#include "commondata/TomKind.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;
struct TClientData;

// What the wizard's last page is generated from.
struct TTomDocumentData {
    TTomKind Kind = TTomKind::tkVA;
    QString Title;
    QString ClientAddress; // see TomDocument::ClientAddress
    // Per section with check lists (index as in TomCatalog::Sections()): the ticked items in the
    // list's display order, built-in and added ones alike. Missing entries: nothing ticked.
    QVector<QStringList> TickedTechnical;
    QVector<QStringList> TickedOrganisational;
    QString ThirdCountry; // the free text of 6.1 as typed
};

// The generated TOM attachment: blocks of paragraphs in the base font, each block formatted
// as a whole, as the wizard shows it on its last page for editing.
namespace TomDocument {

// Replaces the document's content; the date is today's (Clock). The document ends unmodified
// and without undo steps, so that the wizard can tell later edits from the generated text.
void Build(QTextDocument* document, const TTomDocumentData& data);
void Build(QTextDocument* document, const TTomDocumentData& data, const QDate& date);

// "ANLAGE VA STANDARD TOM": a-z upper-cased only.
QString TitleLine(TTomKind kind, const QString& title);
// "dddd, dd.mm.yyyy" with the German weekday, whatever the machine's locale.
QString StandDate(const QDate& date);
// The client's address block for the kind: "resp_data" for "VA", "pc_data" for "AV".
QString ClientAddress(const TClientData& client, TTomKind kind);

extern const QString NotApplicable; // "• nicht zutreffend"

// ---- texts of the wizard ----
extern const QString RebuildQuestion;
extern const QString CancelQuestion;
// Characters that cannot be typed into the wizard's editor and the 6.1 field.
extern const QString ForbiddenEditorChars;

} // namespace TomDocument
