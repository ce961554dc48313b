#pragma once

#include <QString>

// Web addresses of the maker, kept as settings so that they can change without a new build.
namespace Addresses {

QString HelpPage();
QString PrivacyPage();
// The installer of the PDF conversion library offered by the report dialog.
QString WkhtmltopdfSetup();

} // namespace Addresses
