/*
 * Loads the conversion library at run time and fills one table of function pointers for the whole
 * process. LoadWkHtmlToX has to succeed before the pointers got through Wk() can be called;
 * UnLoadWkHtmlToX empties the table again.
 */
#include "pdf/WkHtmlToXBindings.h"

#include <QFile>

#include <dlfcn.h>

namespace {

TWkEntryPoints gEntryPoints;
void* gModule = nullptr;

// A name the library lacks leaves null in the slot. The cast takes its type from the slot, so the
// compiler cannot check that the signature matches the library's.
template <typename F>
void bind(F& slot, const char* name)
{
    slot = reinterpret_cast<F>(dlsym(gModule, name));
}

void bindAll()
{
    TWkEntryPoints& e = gEntryPoints;
    bind(e.init, "wkhtmltopdf_init");
    bind(e.deinit, "wkhtmltopdf_deinit");
    bind(e.extended_qt, "wkhtmltopdf_extended_qt");
    bind(e.version, "wkhtmltopdf_version");
    bind(e.create_global_settings, "wkhtmltopdf_create_global_settings");
    bind(e.destroy_global_settings, "wkhtmltopdf_destroy_global_settings");
    bind(e.create_object_settings, "wkhtmltopdf_create_object_settings");
    bind(e.destroy_object_settings, "wkhtmltopdf_destroy_object_settings");
    bind(e.set_global_setting, "wkhtmltopdf_set_global_setting");
    bind(e.get_global_setting, "wkhtmltopdf_get_global_setting");
    bind(e.set_object_setting, "wkhtmltopdf_set_object_setting");
    bind(e.get_object_setting, "wkhtmltopdf_get_object_setting");
    bind(e.create_converter, "wkhtmltopdf_create_converter");
    bind(e.destroy_converter, "wkhtmltopdf_destroy_converter");
    bind(e.set_warning_callback, "wkhtmltopdf_set_warning_callback");
    bind(e.set_error_callback, "wkhtmltopdf_set_error_callback");
    bind(e.set_phase_changed_callback, "wkhtmltopdf_set_phase_changed_callback");
    bind(e.set_progress_changed_callback, "wkhtmltopdf_set_progress_changed_callback");
    bind(e.set_finished_callback, "wkhtmltopdf_set_finished_callback");
    bind(e.convert, "wkhtmltopdf_convert");
    bind(e.add_object, "wkhtmltopdf_add_object");
    bind(e.current_phase, "wkhtmltopdf_current_phase");
    bind(e.phase_count, "wkhtmltopdf_phase_count");
    bind(e.phase_description, "wkhtmltopdf_phase_description");
    bind(e.progress_string, "wkhtmltopdf_progress_string");
    bind(e.http_error_code, "wkhtmltopdf_http_error_code");
    bind(e.get_output, "wkhtmltopdf_get_output");
}

} // namespace

const TWkEntryPoints& Wk()
{
    // The same object before and after loading, so a reference stays valid while its pointers
    // change.
    return gEntryPoints;
}

bool LoadWkHtmlToX(const QString& fileName)
{
    // `fileName` is not looked at in this case, even if it names another library.
    if (gModule)
        return true;
    // A bare name goes through the loader's own search; anything else is that file exactly.
    const QByteArray name = fileName.contains(QLatin1Char('/')) ? QFile::encodeName(fileName) : fileName.toUtf8();
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a conversion, and
    // RTLD_LOCAL keeps the library's symbols out of the lookup of others. After a failure gModule
    // is null, so another file can be tried.
    gModule = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!gModule)
        return false;
    bindAll();
    return true;
}

void UnLoadWkHtmlToX()
{
    gEntryPoints = TWkEntryPoints();
    if (gModule) {
        dlclose(gModule);
        gModule = nullptr;
    }
}

bool WkHtmlToXLoaded()
{
    return gModule != nullptr;
}
