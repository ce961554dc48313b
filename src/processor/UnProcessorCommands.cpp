/*
 * Ties the processor's side to its two editors: the shared command code receives one function for
 * a new activity and one for an existing one, and both start their form through
 * ActivityCommands::RunEditor.
 */
#include "processor/UnProcessorCommands.h"

#include "activities/UnActivityCommands.h"
#include "processor/UnPCProcAdd.h"
#include "processor/UnPCProcEdit.h"

void InstallProcessorCommands(ICommandHost& host, TSession& session)
{
    ActivityCommands::InstallSideCommands(host, session, sideProcessor, QStringLiteral("toolbtnPcAdd"),
                                          ProcessorCommands::NewProcessorActivity,
                                          ProcessorCommands::EditProcessorActivity);
}

namespace ProcessorCommands {

void NewProcessorActivity(QWidget* parent, TSession& session)
{
    ActivityCommands::RunEditor<TfrmPCProcAdd>(parent, session);
}

bool EditProcessorActivity(QWidget* parent, TSession& session, int number)
{
    // Any result other than Accepted counts as not saved.
    return ActivityCommands::RunEditor<TfrmPCProcEdit>(parent, session, number) == QDialog::Accepted;
}

} // namespace ProcessorCommands
