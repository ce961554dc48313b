#include "processor/UnProcessorCommands.h"

#include "activities/UnActivityCommands.h"
#include "processor/UnPCProcAdd.h"
#include "processor/UnPCProcEdit.h"

void InstallProcessorCommands(TfrmMain* main)
{
    ActivityCommands::InstallSideCommands(main, sideProcessor, QStringLiteral("toolbtnPcAdd"),
                                          ProcessorCommands::NewProcessorActivity,
                                          ProcessorCommands::EditProcessorActivity);
}

namespace ProcessorCommands {

void NewProcessorActivity(TfrmMain* main)
{
    ActivityCommands::RunEditor<TfrmPCProcAdd>(main);
}

bool EditProcessorActivity(TfrmMain* main, int number, const QString& fileName)
{
    return ActivityCommands::RunEditor<TfrmPCProcEdit>(main, number, fileName) == QDialog::Accepted;
}

} // namespace ProcessorCommands
