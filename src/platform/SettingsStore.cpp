#include "platform/SettingsStore.h"

#include <QSettings>

namespace SettingsStore {
namespace {
QString applicationName(Store store)
{
    switch (store) {
    case Store::Vellox:
        return QStringLiteral("Vellox");
    case Store::Htmlpress:
        return QStringLiteral("htmlpress");
    case Store::Wkhtmltopdf:
        return QStringLiteral("wkhtmltopdf");
    }
    return QString();
}

QSettings open(Store store)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), applicationName(store));
}
} // namespace

QVariant Read(Store store, const QString& name, const QVariant& defaultValue)
{
    return open(store).value(name, defaultValue);
}

bool Contains(Store store, const QString& name)
{
    return open(store).contains(name);
}

bool Write(Store store, const QString& name, const QVariant& value)
{
    QSettings settings = open(store);
    settings.setValue(name, value);
    // setValue() changes only the copy in memory; sync() writes it out, so status() must be read
    // afterwards to catch a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void Remove(Store store, const QString& name)
{
    QSettings settings = open(store);
    settings.remove(name);
    settings.sync();
}

} // namespace SettingsStore
