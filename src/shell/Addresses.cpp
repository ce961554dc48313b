/*
 * Supplies the program's help, privacy, download and support addresses. Each function asks one
 * helper for a named setting and passes a built-in fallback along; nothing is cached here.
 */
#include "shell/Addresses.h"

#include "platform/SettingsStore.h"

namespace Addresses {
namespace {
// Both texts are read as Latin-1, so keep names and fallbacks to plain ASCII.
QString address(const char* name, const char* fallback)
{
    return SettingsStore::Read(SettingsStore::Store::Vellox, QLatin1String(name), QLatin1String(fallback)).toString();
}
} // namespace

QString HelpPage()
{
    return address("HelpUrl", "https://www.norvane.de/vellox/hilfe/");
}

QString PrivacyPage()
{
    return address("PrivacyUrl", "https://www.norvane.de/datenschutz/");
}

QString WkhtmltopdfSetup()
{
    return address("WkhtmltopdfSetupUrl", "https://www.norvane.de/downloads/wkhtmltox-setup.deb");
}

QString SupportMail()
{
    return address("SupportMail", "support@norvane.de");
}

QString HtmlpressSetup()
{
    return address("HtmlpressSetupUrl", "https://www.norvane.de/downloads/htmlpress-setup.deb");
}

} // namespace Addresses
