#include "processor/UnPCProcEdit.h"

#include "activities/UnCheckListView.h"
#include "activities/UnListSection.h"
#include "activities/UnTransferSection.h"
#include "storage/ZelClasses.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>

using EditorRules::TProcessorList;

const QString TfrmPCProcEdit::Caption = QStringLiteral("Auftragsverarbeitung ändern");

TfrmPCProcEdit::TfrmPCProcEdit(QWidget* parent, TfrmMain* main, const QString& clientFolder, bool encrypted,
                               int procId, const QString& procFile)
    : TfrmPCProcAdd(parent, main, clientFolder, encrypted)
    , FProcId(procId)
    , FProcFile(procFile)
{
    setObjectName(QStringLiteral("frmPCProcEdit"));
    setWindowTitle(Caption);
    // The contract date of an activity never changes.
    dtpStart->setEnabled(false);
    loadActivity();
}

void TfrmPCProcEdit::loadActivity()
{
    TConfigFile file(FProcFile, FEncrypted);
    file.SetAutoSave(false);
    const int version = file.ReadInteger(QStringLiteral("FILE"), QStringLiteral("version"), 0);
    const QString s = ActivityFiles::VersionSection(version);
    const auto text = [&](const char* key) { return file.ReadString(s, QLatin1String(key), QString()); };
    const auto loadList = [&](TProcessorList which, const char* key) {
        FLists[std::size_t(which)]->List()->TickStored(text(key));
    };

    FProcTitle = LoadStoredHeader(file, s);
    memResponsible->setPlainText(text("responsible"));
    loadList(TProcessorList::Computing, "purpose");
    loadList(TProcessorList::Victims, "victims");
    loadList(TProcessorList::CatNormal, "cat_normal");
    loadList(TProcessorList::CatSpecial, "cat_special");

    FTransfer->Load(file, s);
    loadList(TProcessorList::Deadline, "del_deadline");
    loadList(TProcessorList::Software, "software");

    ListViewSubcontractor->TickById(text("subcontractors"), ActivityLists::SubcontractorIdColumn);
    ListViewTOM->TickStored(text("toms"));
}

bool TfrmPCProcEdit::NameTaken(const QString& name) const
{
    return ActivityFiles::IsNameTaken(ActivityFiles::IndexFileName(FSaveDir, sideProcessor), FEncrypted, name,
                                      skEdited, FProcTitle);
}

bool TfrmPCProcEdit::Save(const TActivityRecord& record)
{
    return SaveAs(skEdited, FProcId, record);
}
