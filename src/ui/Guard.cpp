/*
 * Turns the exception being handled into a TReportedError and shows it through one replaceable
 * handler. CurrentError rethrows the exception to learn its type. Both forms of ReportError end in
 * the handler, or in the message box while none is set.
 */
#include "ui/Guard.h"

#include "platform/ExceptionTracking.h"
#include "storage/Errors.h"
#include "ui/MsgBox.h"

#include <typeinfo>

namespace ui {
namespace {

TErrorHandler& handler()
{
    static TErrorHandler current;
    return current;
}

} // namespace

TReportedError CurrentError()
{
    TReportedError error;
    error.Error = std::current_exception();
    // The bare throw needs an exception in flight; without one it calls std::terminate.
    try {
        throw;
    } catch (const EVelloxError& e) {
        error.Message = e.Message();
        error.ClassName = ExceptionTracking::TypeName(typeid(e));
    } catch (const std::exception& e) {
        error.Message = QString::fromLocal8Bit(e.what());
        error.ClassName = ExceptionTracking::TypeName(typeid(e));
    } catch (...) {
        // Nothing is known about such a type, so ClassName stays empty.
        error.Message = QStringLiteral("Unbekannter Fehler");
    }
    return error;
}

// RunGuarded is noexcept and calls this from its catch block, so an exception leaving here would
// end the program.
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
