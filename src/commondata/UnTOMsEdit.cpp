/*
 * Shows one stored attachment in a rich text editor and writes the changed text back through the
 * session. The constructor only builds the widgets; the first show event loads the file, so
 * FTOMsFileName must be set between the two. A failed load disables the save button, and save()
 * takes that state as its sign to write nothing. A successful save emits Saved() and closes the
 * dialog, which then deletes itself.
 */
#include "commondata/UnTOMsEdit.h"

#include "commondata/RichText.h"
#include "commondata/TomFiles.h"
#include "commondata/UnRichTextToolBar.h"
#include "session/Session.h"
#include "storage/Errors.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

const QString TfrmTOMsEdit::Caption = QStringLiteral(
    "Anlage der technischen und organisatorischen Maßnahmen bearbeiten");

TfrmTOMsEdit::TfrmTOMsEdit(QWidget* parent, TSession& session)
    : QDialog(parent)
    , FSession(session)
{
    setObjectName(QStringLiteral("frmTOMsEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    resize(800, 620);

    reTOM = new QTextEdit(this);
    reTOM->setObjectName(QStringLiteral("reTOM"));
    RichText::PrepareDocument(reTOM->document());
    FToolBar = new TRichTextToolBar(reTOM, this);

    btnSave = new QPushButton(QIcon(QStringLiteral(":/icons/document-save-16.png")), QStringLiteral("Speichern"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, ui::Guarded(this, [this] { save(); }));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTOMsEdit::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FToolBar);
    layout->addWidget(reTOM, 1);
    layout->addLayout(buttons);
}

// A dialog can get more than one show event, for instance after being minimised. The flag keeps a
// later one from loading the file again over the user's changes.
void TfrmTOMsEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FLoaded) {
        FLoaded = true;
        load();
    }
}

void TfrmTOMsEdit::load()
{
    // The note is held in a member, so it lives as long as the dialog and not just while loading.
    try {
        // "Speichern" writes nothing over another user's change of the attachment.
        FNoted = std::make_unique<Team::TNotedRead>(FSession.Store(), FTOMsFileName);
        TomFiles::Load(FTOMsFileName, reTOM->document(), FSession.Store().Guard);
    } catch (const EVelloxError& e) {
        const QString& message = e.Message();
        // Turning undo off also clears the history, so Undo cannot remove the error text.
        reTOM->document()->setUndoRedoEnabled(false);
        reTOM->setPlainText(message);
        reTOM->document()->setUndoRedoEnabled(true);
        btnSave->setEnabled(false);
        // The box comes once the dialog is on the screen, in front of it.
        QTimer::singleShot(0, this, [this, message] { MsgBox::Error(this, message); });
    }
    // Reached after a failed load as well: the cursor then stands at the start of the error text.
    reTOM->setTextCursor(QTextCursor(reTOM->document()));
    FToolBar->UpdateState();
    reTOM->setFocus();
}

void TfrmTOMsEdit::save()
{
    // Keeps the error text of a failed load from replacing the attachment.
    if (!btnSave->isEnabled())
        return;
    try {
        FSession.SaveTom(FTOMsFileName, *reTOM->document());
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, e.Message());
        // The dialog stays open, so the edited text is not lost.
        return;
    }
    emit Saved(FTOMsFileName);
    accept();
}
