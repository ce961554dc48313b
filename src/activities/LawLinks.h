#pragma once

#include <QString>

// The law texts behind the editors' law buttons. The three sites' base addresses are settings
// (with the defaults below), the pages are paths on them.
namespace LawLinks {

enum class TSite { Gdpr, FederalLaw, Commission };

QString Base(TSite site);
// Base + path.
QString Url(TSite site, const QString& path);
// Base of the GDPR text site + path, the site of almost every button.
QString Gdpr(const QString& path);

} // namespace LawLinks
