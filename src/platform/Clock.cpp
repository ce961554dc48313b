#include "platform/Clock.h"

namespace Clock {
namespace {
QDateTime& fixedRef()
{
    static QDateTime fixed;
    return fixed;
}
qint64& stepRef()
{
    static qint64 step = 0;
    return step;
}
} // namespace

QDateTime Now()
{
    QDateTime& fixed = fixedRef();
    if (!fixed.isValid())
        return QDateTime::currentDateTime();
    QDateTime now = fixed;
    if (stepRef() != 0)
        fixed = fixed.addMSecs(stepRef());
    return now;
}

QDate Today()
{
    return Now().date();
}

void SetFixed(const QDateTime& now)
{
    fixedRef() = now;
    stepRef() = 0;
}

void SetStepping(const QDateTime& start, qint64 stepMs)
{
    fixedRef() = start;
    stepRef() = stepMs;
}

} // namespace Clock
