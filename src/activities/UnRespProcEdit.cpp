#include "activities/UnRespProcEdit.h"

#include "activities/UnCheckListView.h"
#include "activities/UnListSection.h"
#include "activities/UnRiskSection.h"
#include "activities/UnTransferSection.h"
#include "storage/ZelClasses.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using EditorRules::TSelectionList;

const QString TfrmRespProcEdit::Caption = QStringLiteral("Verarbeitungstätigkeit ändern");

TfrmRespProcEdit::TfrmRespProcEdit(QWidget* parent, TfrmMain* main, const QString& clientFolder, bool encrypted,
                                   int procId, const QString& procFile)
    : TfrmRespProcAdd(parent, main, clientFolder, encrypted)
    , FProcId(procId)
    , FProcFile(procFile)
{
    setObjectName(QStringLiteral("frmRespProcEdit"));
    setWindowTitle(Caption);
    edtProcess->clear();
    dtpStart->setEnabled(false);
    loadActivity();
}

void TfrmRespProcEdit::loadActivity()
{
    TConfigFile file(FProcFile, FEncrypted);
    file.SetAutoSave(false);
    const int version = file.ReadInteger(QStringLiteral("FILE"), QStringLiteral("version"), 0);
    const QString s = ActivityFiles::VersionSection(version);
    const auto text = [&](const char* key) { return file.ReadString(s, QLatin1String(key), QString()); };
    const auto flag = [&](const char* key) { return file.ReadBool(s, QLatin1String(key), false); };
    const auto loadList = [&](TCheckListView* view, const char* key) { view->TickStored(text(key)); };
    const auto listView = [this](TSelectionList which) { return FLists[std::size_t(which)]->List(); };

    FProcTitle = LoadStoredHeader(file, s);
    btnOK->setEnabled(!FProcTitle.isEmpty());

    ListViewDepart->TickById(text("responsible"), ActivityLists::DepartmentIdColumn);

    memPurpose->setPlainText(text("purpose"));
    (flag("profiling") ? rbProfilingYes : rbProfilingNo)->setChecked(true);
    (flag("scoring") ? rbScoringYes : rbScoringNo)->setChecked(true);
    memMethod->setPlainText(text("method"));
    loadList(listView(TSelectionList::ProcessingLaw), "processing_law");
    loadList(listView(TSelectionList::Victims), "victims");
    loadList(listView(TSelectionList::CatNormal), "cat_normal");
    loadList(listView(TSelectionList::CatSpecial), "cat_special");
    loadList(listView(TSelectionList::ReciInternal), "reci_internal");
    loadList(listView(TSelectionList::ReciExternal), "reci_external");

    FTransfer->Load(file, s);
    loadList(listView(TSelectionList::Deadline), "del_deadline");
    loadList(listView(TSelectionList::Software), "software");

    RiskCriteria::TRatings severity{};
    RiskCriteria::TRatings likelihood{};
    for (int i = 0; i < RiskCriteria::Count; ++i) {
        severity[std::size_t(i)] = file.ReadInteger(s, RiskCriteria::SeverityKey(i), RiskCriteria::StartValue);
        likelihood[std::size_t(i)] = file.ReadInteger(s, RiskCriteria::LikelihoodKey(i), RiskCriteria::StartValue);
    }
    FRisk->LoadRatings(severity, likelihood, file.ReadInteger(s, QStringLiteral("risk_total"), rskNone));
    loadList(ListViewTOM, "toms");
}

bool TfrmRespProcEdit::NameTaken(const QString& name) const
{
    return ActivityFiles::IsNameTaken(ActivityFiles::IndexFileName(FSaveDir, sideResp), FEncrypted, name, skEdited,
                                      FProcTitle);
}

bool TfrmRespProcEdit::Save(const TActivityRecord& record)
{
    return SaveAs(skEdited, FProcId, record);
}
