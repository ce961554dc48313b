#pragma once

#include "processor/UnPCProcAdd.h"

// "Auftragsverarbeitung ändern": the processor's editor with the latest version of an activity
// loaded. "OK" appends the next version to the activity file, makes the index entry active
// again and overwrites the grid's selected row; the result is Accepted only after a successful
// save.
class TfrmPCProcEdit final : public TfrmPCProcAdd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPCProcEdit)

public:
    static const QString Caption;

    TfrmPCProcEdit(QWidget* parent, TfrmMain* main, const QString& clientFolder, bool encrypted, int procId,
                   const QString& procFile);

    int ProcId() const { return FProcId; }
    QString ProcFile() const { return FProcFile; }
    QString ProcTitle() const { return FProcTitle; }

protected:
    bool NameTaken(const QString& name) const override;
    bool Save(const TActivityRecord& record) override;

private:
    void loadActivity();

    const int FProcId;
    const QString FProcFile;
    QString FProcTitle;
};
