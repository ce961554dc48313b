/*
 * Arranges the section boxes of a report dialog and asks for consent when a contact option has
 * been ticked. The caller creates the boxes and may leave some null; LayoutSections only places
 * them, and AskContactConsent changes nothing but the tick of the box it is given.
 */
#include "reports/UnReportDialogs.h"

#include "reports/PrintMessages.h"
#include "ui/MsgBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ReportDialogs {

namespace {

// Indentation of an option under its section.
constexpr int OptionIndent = 20;

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

void LayoutSections(QGroupBox* group, const std::array<QCheckBox*, boxCount>& boxes)
{
    auto* layout = new QVBoxLayout(group);
    const auto add = [&](TReportBox box) {
        if (QCheckBox* check = boxes[std::size_t(box)])
            layout->addWidget(check);
    };
    // The null test comes before the row is made, so a missing option leaves no empty indented
    // row. The outer layout takes ownership of the row.
    const auto addOption = [&](TReportBox box) {
        QCheckBox* check = boxes[std::size_t(box)];
        if (!check)
            return;
        auto* row = new QHBoxLayout;
        row->addSpacing(OptionIndent);
        row->addWidget(check);
        layout->addLayout(row);
    };
    layout->addWidget(heading(QStringLiteral("Pflichtbestandteile"), group));
    add(boxGeneralForm);
    add(boxShedules);
    addOption(boxShedulesWithContact);
    add(boxTOMs);
    layout->addSpacing(6);
    layout->addWidget(heading(QStringLiteral("Zusatzbestandteile"), group));
    for (TReportBox box : {boxOverview, boxEvaluate, boxProfiling, boxScoring, boxRisks, boxSoftware})
        add(box);
    layout->addSpacing(6);
    layout->addWidget(heading(QStringLiteral("Besondere Bestandteile"), group));
    add(boxDepartments);
    addOption(boxDepartmentsWithContact);
    add(boxSubcontractors);
    addOption(boxSubcontractorsWithContact);
    // Line, section and option depend on boxShedule together: without that box no line is drawn,
    // and its contact option is not placed either.
    if (boxes[boxShedule]) {
        auto* line = new QFrame(group);
        line->setObjectName(QStringLiteral("bvlSeparator"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line);
        add(boxShedule);
        addOption(boxSheduleWithContact);
    }
    layout->addStretch();
}

void AskContactConsent(QWidget* parent, TReportBox box, QCheckBox* check)
{
    // This also covers the setChecked(false) below: should a caller react to every change of the
    // box, the second call ends here without another question.
    if (!check->isChecked())
        return;
    // Every box other than boxSubcontractorsWithContact gets the question about departments.
    const QString& question = box == boxSubcontractorsWithContact ? PrintMessages::ConsentSubcontractors
                                                                  : PrintMessages::ConsentDepartments;
    // No is the default button, so confirming without choosing does not give consent.
    if (MsgBox::Show(parent, MsgBox::AppTitle, question, MsgBox::Icon::Warning, MsgBox::Yes | MsgBox::No, MsgBox::No)
        != MsgBox::Yes)
        check->setChecked(false);
}

} // namespace ReportDialogs
