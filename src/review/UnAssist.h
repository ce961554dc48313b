#pragma once

#include <QDialog>

#include <functional>

class ICommandHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class TRadioGroup;
class TSession;

// "Verarbeitungsverzeichnis einrichten": asks for the client's group and main department, lets
// the user tick the standard activities the client performs, and then opens the activity editor
// for each of them in turn, with name and purpose filled in. An interrupted run leaves the
// ticked activities in the client's to-do list, which the next start offers again.
class TfrmAssist final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAssist)

public:
    enum TPageIndex { pgWelcome, pgDepartment, pgActivities };

    // Opens one activity editor with the standard activity `name`; returns when it is closed.
    using TEditorOpener = std::function<void(QWidget* parent, const QString& name)>;

    // The countdown before each editor; tests shorten it.
    static int CountdownMs;

    // For the session's current client (throws EVelloxError without one). A client with
    // activities or departments starts on the activities page, with the to-do list ticked.
    TfrmAssist(QWidget* parent, TSession& session, ICommandHost& host);

    // Replaces the activity editor (tests).
    void SetEditorOpener(TEditorOpener opener) { FOpenEditor = std::move(opener); }

    int CurrentPage() const;
    bool IsRunning() const { return FRunning; }

    // "Weiter >" / "Fertigstellen", "< Zurück", "Unterbrechen".
    void Next();
    void Back();
    void Interrupt();

    // "Abbrechen", Escape and the close button ask first; during the run nothing closes.
    void reject() override;

    QStackedWidget* PageControl = nullptr;
    TRadioGroup* rgGroup = nullptr;
    QLineEdit* edtDepartment = nullptr;
    QComboBox* cbSalutation = nullptr;
    QComboBox* cbTitle = nullptr;
    QLineEdit* edtFirstName = nullptr;
    QLineEdit* edtLastName = nullptr;
    QLineEdit* edtPhone = nullptr;
    QLineEdit* edtFax = nullptr;
    QLineEdit* edtMail = nullptr;
    QListWidget* CheckListBox = nullptr;
    QLabel* lblEstimate = nullptr;
    QLabel* lblCountdown = nullptr;
    QPushButton* btnInterrupt = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QWidget* buildWelcomePage();
    QWidget* buildDepartmentPage();
    QWidget* buildActivitiesPage();
    void showPage(int page);
    // Disables the activities the client has, ticks those of the to-do list.
    void prepareActivities();
    void updateEstimate();
    void showHint(QListWidgetItem* item);
    bool checkDepartment();
    bool saveMainDepartment();
    void run();
    void countdown();
    static bool isOffered(const QListWidgetItem* item);
    QStringList tickedNames() const;

    TSession& FSession;
    ICommandHost& FHost;
    TEditorOpener FOpenEditor;
    bool FStopProcess = false;
    bool FRunning = false;
    QString FHint;
};
