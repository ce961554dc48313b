#include "ui/Guard.h"

#include "storage/Errors.h"
#include "ui/MsgBox.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

namespace ui {
namespace {

TErrorHandler& handler()
{
    static TErrorHandler current;
    return current;
}

QString demangled(const char* name)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && plain ? plain : name);
    std::free(plain);
    return result;
}

} // namespace

TReportedError CurrentError()
{
    TReportedError error;
    error.Error = std::current_exception();
    try {
        throw;
    } catch (const EVelloxError& e) {
        error.Message = e.Message();
        error.ClassName = demangled(typeid(e).name());
    } catch (const std::exception& e) {
        error.Message = QString::fromLocal8Bit(e.what());
        error.ClassName = demangled(typeid(e).name());
    } catch (...) {
        error.Message = QStringLiteral("Unbekannter Fehler");
    }
    return error;
}

void ReportError(QWidget* parent, const TReportedError& error)
{
    // Showing an error must never throw out of the guard itself.
    try {
        if (handler())
            handler()(parent, error);
        else
            MsgBox::Error(parent, error.Message);
    } catch (...) {
    }
}

void ReportError(QWidget* parent, const QString& message)
{
    ReportError(parent, TReportedError{message, QString(), nullptr});
}

void SetErrorHandler(TErrorHandler newHandler)
{
    handler() = std::move(newHandler);
}

} // namespace ui
