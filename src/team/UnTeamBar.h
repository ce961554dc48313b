#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class TSession;

// The bar above the main window's pages while someone else works in the current client: it says
// who and since when, and offers "Jetzt bearbeiten" once the other has let go. After a stale lock
// was taken over it carries the note whose it was, until closed.
class TTeamBar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTeamBar)

public:
    explicit TTeamBar(QWidget* parent = nullptr);

    // Shows what the session's lock tells now; hidden when there is nothing to tell.
    void Update(const TSession& session);

    QLabel* Text() const { return lblReadOnly; }
    QPushButton* TakeOverButton() const { return btnTakeOver; }

signals:
    void TakeOverClicked();

private:
    void setLook(bool note);

    QLabel* lblReadOnly;
    QPushButton* btnTakeOver;
    QPushButton* btnCloseNote;
    QString FClosedNote; // the note the user closed; not shown again
};

namespace Team {

// A dialog that would change the current client while someone else works in it is refused: the
// bar's text in a warning box, and true. False when the client may be changed.
bool RefusedWhileReadOnly(QWidget* parent, const TSession& session);

} // namespace Team
