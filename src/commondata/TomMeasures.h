#pragma once

#include <QStringList>
#include <QVector>

namespace TomCatalog {

struct TBuiltInLists {
    QStringList Technical;
    QStringList Organisational;
};

// Sections 1.1 to 5.1 in order, each list in stored order.
QVector<TBuiltInLists> BuiltInMeasures();

} // namespace TomCatalog
