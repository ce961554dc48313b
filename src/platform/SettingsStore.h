#pragma once

#include <QString>
#include <QVariant>

// Stands in for the per-user registry keys under Software\Norvane. On Linux each store is
// $XDG_CONFIG_HOME/Norvane/<application>.conf with its values in [General].
namespace SettingsStore {

enum class Store {
    Vellox,      // "SaveDir", "ScrambleKey"
    Htmlpress,   // "AppPath"
    Wkhtmltopdf, // "LibPath"
};

QVariant Read(Store store, const QString& name, const QVariant& defaultValue = QVariant());
bool Contains(Store store, const QString& name);
// Returns false when the value could not be stored.
bool Write(Store store, const QString& name, const QVariant& value);
void Remove(Store store, const QString& name);

} // namespace SettingsStore
