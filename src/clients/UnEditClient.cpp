/*
 * Fills the form inherited from TfrmAddClient with a client's stored master data and hands the
 * edited data to the session. The constructor reads the data and picks the mode of the second
 * group of fields. Check() needs FClient beside the form, as the client being edited exists
 * already. Store() records the name and the rename error the session reports, so RenameFailed()
 * and RaiseRenameError() have a result only after Store() returned true.
 */
#include "clients/UnEditClient.h"

#include "clients/ClientStore.h"
#include "session/Session.h"
#include "storage/Errors.h"
#include "team/FileChecks.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace ClientValidation;

TfrmEditClient::TfrmEditClient(QWidget* parent, TSession& session, const QString& clientName)
    : TfrmAddClient(parent, session, TNoPresets())
    , FClient(clientName)
{
    setObjectName(QStringLiteral("frmEditClient"));
    setWindowTitle(QStringLiteral("Mandant%1 bearbeiten").arg(QStringLiteral(" \"") + FClient + QLatin1Char('"')));

    const TClientFolder folder(session.Store(), session.DataFolder(), clientName, session.Settings().EncryptFiles);
    // "OK" writes nothing over master data another user changed meanwhile.
    FNoted = std::make_unique<Team::TNotedRead>(session.Store(), folder.ClientFile());
    TClientData data = ClientFiles::ReadClient(folder);
    // A folder without client.ini still has its name.
    if (data.Client.isEmpty())
        data.Client = FClient;
    SetData(data);

    // The representatives take no part in the comparison.
    const bool sameAsLeft = data.RespGroup == data.PcGroup && data.RespData == data.PcData
                            && data.RespDeputy == data.PcDeputy && data.RespPrivacyOfficer == data.PcPrivacyOfficer;
    // The mode is not read from the file but derived: all four fields must match, so one differing
    // deputy already gives pcModeOther.
    SetPcMode(sameAsLeft ? pcModeSameAsLeft : pcModeOther);
}

ClientValidation::TCheckResult TfrmEditClient::Check() const
{
    return CheckEditedClient(FSaveDir, FClient, Form());
}

bool TfrmEditClient::Store()
{
    TSession::TClientEdit edit;
    try {
        edit = FSession.EditClient(FClient, Data());
    } catch (const EVelloxError& e) {
        // FClientName and FRenameError keep their values here, because they are set only after a
        // successful save.
        MsgBox::Error(this, ClientStore::WriteFailedMessage(e.Message()));
        return false;
    }
    FClientName = edit.Name;
    FRenameError = edit.RenameError;
    return true;
}

void TfrmEditClient::RaiseRenameError() const
{
    if (RenameFailed())
        throw EVelloxError(FRenameError);
}
