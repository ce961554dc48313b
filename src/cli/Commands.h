#pragma once

#include "cli/Cli.h"
#include "cli/CliArguments.h"

// The commands of vellox-cli; each returns its exit status or throws EExit.
namespace Cli {

int RunClients(const TArguments& arguments, const TContext& context, const TConsole& console);
int RunPrint(const TArguments& arguments, const TContext& context, const TConsole& console);
int RunCheck(const TArguments& arguments, const TContext& context, const TConsole& console);
int RunBackup(const TArguments& arguments, const TContext& context, const TConsole& console);
int RunRestore(const TArguments& arguments, const TContext& context, const TConsole& console);

} // namespace Cli
