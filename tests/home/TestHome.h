#pragma once

#include <QString>

// Every test and benchmark program runs with a home of its own. Before main() it points HOME and
// the XDG folders (config, data, cache, runtime) into a new private temporary folder, makes it
// the working folder, and removes it at the end. Started by ctest, from an IDE or in a debugger
// alike, a program never reads or writes the user's own settings (~/.config/Norvane), documents
// (the default data folder), cache, trash, running instance or working folder, and every run
// starts from empty settings.
namespace TestHome {

QString Path();

// For a test that drops root's rights: opens the folders from the home down to the settings
// files, and the files, for other accounts (and root's group) to read.
void LetOthersReadSettings();

} // namespace TestHome
