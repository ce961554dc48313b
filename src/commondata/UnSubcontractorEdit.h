#pragma once

#include "commondata/UnSubcontractorAdd.h"

// "Subunternehmer bearbeiten": the new-subcontractor dialog with its own load and save. The
// edit keeps the id; a changed name is also changed in the index of processor activities,
// which shows the names of an activity's subcontractors.
class TfrmSubcontractorEdit final : public TfrmSubcontractorAdd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSubcontractorEdit)

public:
    TfrmSubcontractorEdit(QWidget* parent, const QString& clientFolder, bool encrypted);

    // The section of the selected row: "%s-%s" of its caption and its "Leistung".
    void SetCurrSection(const QString& section) { FCurrSection = section; }
    const QString& CurrSection() const { return FCurrSection; }

    // After Accepted: the name before the edit, and whether the index of processor activities
    // changed (the opener then renames it in the processor grid as well).
    const QString& OldName() const { return FOldName; }
    bool IndexRenamed() const { return FIndexRenamed; }

protected:
    bool Store(SubcontractorFiles::TSubcontractor& s) override;
    void showEvent(QShowEvent* event) override;

private:
    QString FCurrSection;
    QString FOldName;
    bool FIndexRenamed = false;
    bool FLoaded = false;
};
