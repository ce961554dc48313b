#pragma once

#include "commondata/TomDocument.h"
#include "commondata/TomKind.h"
#include "storage/ClientFiles.h"

#include <QDialog>
#include <QVector>

class QLabel;
class TSession;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class TRadioGroup;
class TRichTextToolBar;
class TTomCheckList;

// The wizard that creates a TOM attachment: title and kind, one page per section with its two
// check lists, the third-country page, then the generated document to edit and save. After
// the save (through the session, which tells the lists and the open activity editor of the kind)
// Saved() tells the opener, and the wizard closes.
class TfrmTOMsAdd final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTOMsAdd)

public:
    static const QString Caption;
    static const QString NextCaption;
    static const QString BackCaption;
    static const QString SaveCaption;

    // `client`: the client's master data, whose address block the document shows.
    // For the session's current client (throws EVelloxError without one).
    TfrmTOMsAdd(QWidget* parent, TSession& session, const TClientData& client, TTomOpener opener);

    TTomKind Kind() const;
    QString Title() const;
    // The state of the pages as the document is generated from it.
    TTomDocumentData DocumentData() const;
    int PageCount() const;
    int PageIndex() const;

signals:
    void Saved(TTomKind kind, const QString& title);

public slots:
    // "Abbrechen", Escape and the window's close button ask first.
    void reject() override;

private:
    QWidget* firstPage();
    QWidget* sectionPage(int index);
    QWidget* thirdCountryPage(int index);
    QWidget* lastPage();
    void addMeasure(TTomCheckList* list);
    void nextClicked();
    void backClicked();
    void showPage(int index);
    void generateDocument();
    bool save();
    void updateNext();

    TSession& FSession;
    const QString FClientFolder;
    const TClientData FClient;

    QStackedWidget* PageControl;
    QLineEdit* edtTitle;
    TRadioGroup* rgKind;
    QVector<TTomCheckList*> FTechnical;
    QVector<TTomCheckList*> FOrganisational;
    QPlainTextEdit* memThirdCountry;
    QTextEdit* reTOM;
    TRichTextToolBar* FToolBar;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnCancel;
};
