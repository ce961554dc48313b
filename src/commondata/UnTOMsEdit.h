#pragma once

#include "team/FileChecks.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QTextEdit;
class TRichTextToolBar;
class TSession;

// Changes the content of an existing TOM attachment. The opener sets FTOMsFileName before
// showing it; the file is loaded when the dialog is shown. A file that is missing or cannot be
// read leaves its error text in the editor and "Speichern" disabled. It saves through the
// session.
class TfrmTOMsEdit final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTOMsEdit)

public:
    static const QString Caption;

    TfrmTOMsEdit(QWidget* parent, TSession& session);

    QString FTOMsFileName;

signals:
    void Saved(const QString& fileName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void save();

    TSession& FSession;
    QTextEdit* reTOM;
    TRichTextToolBar* FToolBar;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    bool FLoaded = false;
    std::unique_ptr<Team::TNotedRead> FNoted;
};
