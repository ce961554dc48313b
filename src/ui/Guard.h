#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// Errors stop at the command that raised them. Every command a user starts (menu, toolbar,
// button, double click, key) runs inside RunGuarded, which catches what the command throws and
// hands it to ReportError, the one place errors are shown. Nothing throws through Qt's event
// loop; the application's notify() stays only as the last net.
namespace ui {

// What went wrong, for the one who shows it.
struct TReportedError {
    QString Message;          // the text for the user
    QString ClassName;        // the exception's type, as the error report names it
    std::exception_ptr Error; // the exception itself (null for errors without one)
};

using TErrorHandler = std::function<void(QWidget* parent, const TReportedError& error)>;

// Shows an error: by default an error box with the text; SetErrorHandler replaces that (the
// error report dialog, tests).
void ReportError(QWidget* parent, const TReportedError& error);
void ReportError(QWidget* parent, const QString& message);
// An empty handler restores the error box.
void SetErrorHandler(TErrorHandler handler);

// The report of the exception being handled (call inside a catch block).
TReportedError CurrentError();

// Runs `fn`; whatever it throws goes to ReportError and the program goes on. Returns false when
// it threw.
template <class Fn>
bool RunGuarded(QWidget* parent, Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        ReportError(parent, CurrentError());
        return false;
    }
}

// `fn` wrapped in RunGuarded, to connect to a signal:
//   connect(button, &QPushButton::clicked, this, ui::Guarded(this, [this] { ... }));
// `fn` takes the signal's arguments, or none.
template <class Fn>
auto Guarded(QWidget* parent, Fn fn)
{
    return [parent, fn = std::move(fn)](auto&&... args) -> void {
        RunGuarded(parent, [&] {
            if constexpr (std::is_invocable_v<const Fn&, decltype(args)...>)
                fn(std::forward<decltype(args)>(args)...);
            else
                fn();
        });
    };
}

} // namespace ui
