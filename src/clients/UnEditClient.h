#pragma once

#include "clients/UnAddClient.h"
#include "team/FileChecks.h"

#include <memory>

// "Mandant ... bearbeiten": loads the current version of a client's master data; OK hands the
// data to the session, which writes a new version and, when the name changed, renames the
// client's folder.
class TfrmEditClient final : public TfrmAddClient
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmEditClient)

public:
    // Reads client.ini of the client's folder; throws EVelloxError when it cannot be read.
    TfrmEditClient(QWidget* parent, TSession& session, const QString& clientName);

    // After Accepted: true when the new version was written but the folder could not be renamed.
    // ClientName() is then still the old name, where the data are.
    bool RenameFailed() const { return !FRenameError.isEmpty(); }
    // Throws the rename failure as EVelloxError ("Ordner \"<name>\" kann nicht umbenannt
    // werden!") for the caller's error report; does nothing when there was none.
    void RaiseRenameError() const;

protected:
    ClientValidation::TCheckResult Check() const override;
    bool Store() override;

private:
    const QString FClient;
    QString FRenameError;
    std::unique_ptr<Team::TNotedRead> FNoted;
};
