/*
 * Builds law page addresses from a site's base and a path; Url and Gdpr both go through Base,
 * which asks the settings store on each call.
 */
#include "activities/LawLinks.h"

#include "platform/SettingsStore.h"

namespace LawLinks {

QString Base(TSite site)
{
    struct TEntry {
        const char* setting;
        const char* fallback;
    };
    static const TEntry entries[] = {
        {"LawGdprUrl", "https://dsgvo-gesetz.de"},
        {"LawFederalUrl", "https://www.gesetze-im-internet.de"},
        {"LawCommissionUrl", "https://commission.europa.eu"},
    };
    // The enum value is the index, so the entries must keep the order of TSite.
    const TEntry& e = entries[int(site)];
    QString base = SettingsStore::Read(SettingsStore::Store::Vellox, QLatin1String(e.setting),
                                       QLatin1String(e.fallback))
                       .toString();
    // Trailing slashes go, however many there are, so a path has to begin with its own "/".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString Url(TSite site, const QString& path)
{
    return Base(site) + path;
}

QString Gdpr(const QString& path)
{
    return Url(TSite::Gdpr, path);
}

} // namespace LawLinks
