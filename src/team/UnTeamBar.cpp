/*
 * Shows the lock state of a session as a bar with one text and one of two buttons. Update() pulls
 * the texts from the session and decides between the read-only warning, a note that can be closed,
 * and hiding; the bar does not refresh itself, so it has to be called after each change. The
 * take-over button only passes its click on as a signal.
 */
#include "team/UnTeamBar.h"

#include "session/Session.h"
#include "ui/MsgBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TTeamBar::TTeamBar(QWidget* parent)
    : QFrame(parent)
    , lblReadOnly(new QLabel(this))
    , btnTakeOver(new QPushButton(QStringLiteral("Jetzt bearbeiten"), this))
    , btnCloseNote(new QPushButton(QStringLiteral("Schließen"), this))
{
    setObjectName(QStringLiteral("pnlReadOnly"));
    setFrameShape(QFrame::StyledPanel);
    lblReadOnly->setObjectName(QStringLiteral("lblReadOnly"));
    lblReadOnly->setWordWrap(true);
    QFont bold = lblReadOnly->font();
    bold.setBold(true);
    lblReadOnly->setFont(bold);
    btnTakeOver->setObjectName(QStringLiteral("btnTakeOver"));
    btnCloseNote->setObjectName(QStringLiteral("btnCloseNote"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(lblReadOnly, 1);
    layout->addWidget(btnTakeOver);
    layout->addWidget(btnCloseNote);
    connect(btnTakeOver, &QPushButton::clicked, this, &TTeamBar::TakeOverClicked);
    // Remembers the text itself, so a later Update() keeps this note hidden but still shows one
    // with a different wording.
    connect(btnCloseNote, &QPushButton::clicked, this, [this] {
        FClosedNote = lblReadOnly->text();
        hide();
    });
    // The style sheet selects by the object name set above, so the colours and border apply to the
    // frame and not to its label and buttons.
    setLook(false);
    hide();
}

void TTeamBar::setLook(bool note)
{
    // Read only in the colour of a warning; a note in the colour of information.
    setStyleSheet(note ? QStringLiteral("#pnlReadOnly { background: #e3f0fb; border: 1px solid #8db4d9; }")
                       : QStringLiteral("#pnlReadOnly { background: #fff4c2; border: 1px solid #d9b84a; }"));
}

void TTeamBar::Update(const TSession& session)
{
    // The read-only text goes first: while there is one, a note is not shown, even if the session
    // has both.
    const QString readOnly = session.ReadOnlyText();
    if (!readOnly.isEmpty()) {
        setLook(false);
        lblReadOnly->setText(readOnly);
        btnTakeOver->setVisible(session.CanTakeOver());
        btnCloseNote->hide();
        show();
        return;
    }
    const QString note = session.LockNote();
    if (!note.isEmpty() && note != FClosedNote) {
        setLook(true);
        lblReadOnly->setText(note);
        btnTakeOver->hide();
        btnCloseNote->show();
        show();
        return;
    }
    hide();
}

namespace Team {

bool RefusedWhileReadOnly(QWidget* parent, const TSession& session)
{
    // Callers must stop when this returns true; the box only informs.
    if (!session.IsReadOnly())
        return false;
    MsgBox::Warning(parent, session.ReadOnlyText());
    return true;
}

} // namespace Team
