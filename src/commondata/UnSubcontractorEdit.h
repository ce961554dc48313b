#pragma once

#include "commondata/UnSubcontractorAdd.h"
#include "team/FileChecks.h"

#include <memory>

// "Subunternehmer bearbeiten": the new-subcontractor dialog with its own load and save. The
// opener names the section (SetCurrSection: "%s-%s" of the selected row's caption and its
// "Leistung") before the dialog shows. The edit keeps the id; the session also changes a new
// name in the index of processor activities, which shows the names of their subcontractors.
class TfrmSubcontractorEdit final : public TfrmSubcontractorAdd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSubcontractorEdit)

public:
    TfrmSubcontractorEdit(QWidget* parent, TSession& session);

    // After Accepted: the name before the edit.
    const QString& OldName() const { return FOldName; }

protected:
    bool Store() override;
    void LoadRecord() override;

private:
    // What LoadRecord read: "OK" writes nothing over another user's change of it.
    std::unique_ptr<Team::TNotedRead> FNoted;
    QString FOldName;
};
