#include "platform/Clock.h"

namespace Clock {
namespace {
QDateTime& fixedRef()
{
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime Now()
{
    const QDateTime& fixed = fixedRef();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void SetFixed(const QDateTime& now)
{
    fixedRef() = now;
}

} // namespace Clock
