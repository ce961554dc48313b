#pragma once

#include "pdf/WkHtmlToXErrors.h"

#include <QString>

// The C interface of the conversion library, bound by name at run time. The library's own
// header is not used: the handles are opaque and the function types are declared here.
struct wkhtmltopdf_global_settings;
struct wkhtmltopdf_object_settings;
struct wkhtmltopdf_converter;

extern "C" {
using wkhtmltopdf_str_callback = void (*)(wkhtmltopdf_converter*, const char*);
using wkhtmltopdf_int_callback = void (*)(wkhtmltopdf_converter*, int);
using wkhtmltopdf_void_callback = void (*)(wkhtmltopdf_converter*);
}

// The 27 entry points; each is null while no library is loaded or when the loaded library
// lacks that name.
struct TWkEntryPoints {
    int (*init)(int useGraphics) = nullptr;
    int (*deinit)() = nullptr;
    int (*extended_qt)() = nullptr;
    const char* (*version)() = nullptr;
    wkhtmltopdf_global_settings* (*create_global_settings)() = nullptr;
    void (*destroy_global_settings)(wkhtmltopdf_global_settings*) = nullptr;
    wkhtmltopdf_object_settings* (*create_object_settings)() = nullptr;
    void (*destroy_object_settings)(wkhtmltopdf_object_settings*) = nullptr;
    int (*set_global_setting)(wkhtmltopdf_global_settings*, const char*, const char*) = nullptr;
    int (*get_global_setting)(wkhtmltopdf_global_settings*, const char*, char*, int) = nullptr;
    int (*set_object_setting)(wkhtmltopdf_object_settings*, const char*, const char*) = nullptr;
    int (*get_object_setting)(wkhtmltopdf_object_settings*, const char*, char*, int) = nullptr;
    wkhtmltopdf_converter* (*create_converter)(wkhtmltopdf_global_settings*) = nullptr;
    void (*destroy_converter)(wkhtmltopdf_converter*) = nullptr;
    void (*set_warning_callback)(wkhtmltopdf_converter*, wkhtmltopdf_str_callback) = nullptr;
    void (*set_error_callback)(wkhtmltopdf_converter*, wkhtmltopdf_str_callback) = nullptr;
    void (*set_phase_changed_callback)(wkhtmltopdf_converter*, wkhtmltopdf_void_callback) = nullptr;
    void (*set_progress_changed_callback)(wkhtmltopdf_converter*, wkhtmltopdf_int_callback) = nullptr;
    void (*set_finished_callback)(wkhtmltopdf_converter*, wkhtmltopdf_int_callback) = nullptr;
    int (*convert)(wkhtmltopdf_converter*) = nullptr;
    void (*add_object)(wkhtmltopdf_converter*, wkhtmltopdf_object_settings*, const char*) = nullptr;
    int (*current_phase)(wkhtmltopdf_converter*) = nullptr;
    int (*phase_count)(wkhtmltopdf_converter*) = nullptr;
    const char* (*phase_description)(wkhtmltopdf_converter*, int) = nullptr;
    const char* (*progress_string)(wkhtmltopdf_converter*) = nullptr;
    int (*http_error_code)(wkhtmltopdf_converter*) = nullptr;
    long (*get_output)(wkhtmltopdf_converter*, const unsigned char**) = nullptr;
};

// The bound entry points of the loaded library.
const TWkEntryPoints& Wk();

// Loads the library once per process and binds its functions; true at once when a library is
// already loaded, false when `fileName` cannot be loaded.
bool LoadWkHtmlToX(const QString& fileName);
// Forgets the library and empties all entry points. Its code stays mapped: the library's
// toolkit keeps threads and objects alive that must not lose their code.
void UnLoadWkHtmlToX();
bool WkHtmlToXLoaded();

// Returns `fn`, or throws EWkHtmlToXError naming `name` when the library lacks it, so that a
// missing function is an error message and not a crash.
template <typename F>
F WkNeed(F fn, const char* name)
{
    if (!fn)
        throw EWkHtmlToXError(WkHtmlToXConsts::ErrMissingFunction + QLatin1String(name));
    return fn;
}
