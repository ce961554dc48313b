#pragma once

#include <QString>

// Web addresses of the maker, kept as settings so that they can change without a new build.
namespace Addresses {

QString HelpPage();
QString PrivacyPage();
// The installer of the PDF conversion library offered by the report dialog.
QString WkhtmltopdfSetup();
// The mailbox that error reports go to ("SupportMail").
QString SupportMail();
// The setup of the helper program htmlpress ("HtmlpressSetupUrl").
QString HtmlpressSetup();

} // namespace Addresses
