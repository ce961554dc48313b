// A stand-in for the conversion library: exports the 27 functions the component binds,
// records every setting it is given, and converts as the test tells it to. Tests reach its
// controls (fake_*) through dlopen/dlsym on the same file.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One map type serves global and object settings alike. Names are not checked, so a misspelled one
// is stored like any other.
struct Settings {
    std::map<std::string, std::string> values;
};

using StrCallback = void (*)(void*, const char*);
using IntCallback = void (*)(void*, int);
using VoidCallback = void (*)(void*);

// Like the real library, a converter owns the settings handed to it.
struct Converter {
    Settings* global = nullptr;
    std::vector<Settings*> objects;
    StrCallback warning = nullptr;
    StrCallback error = nullptr;
    VoidCallback phase = nullptr;
    IntCallback progress = nullptr;
    IntCallback finished = nullptr;
    // Holds the result of a conversion without an "out" path. The get_output function hands out a
    // pointer into it, which lasts until the next such conversion or the end of the converter.
    std::string output;
    int currentPhase = 0;
};

// This state belongs to the process, not to a converter: the log and the outcome set below carry
// over from one test to the next until fake_reset is called.
std::string gLog;
int gConvertResult = 1;
bool gWriteOut = true;
std::string gError;
std::string gWarning;

void log(const std::string& line)
{
    gLog += line + '\n';
}

// Neither name nor value may be null, since both become std::string. A second value for a name
// replaces the first in the map, while the log keeps both lines. The constant 1 means that no
// setting is refused.
int setValue(Settings* s, const char* kind, const char* name, const char* value)
{
    s->values[name] = value;
    log(std::string(kind) + ' ' + name + '=' + value);
    return 1;
}

int getValue(Settings* s, const char* name, char* value, int size)
{
    const auto it = s->values.find(name);
    // A name that was not set gives 0 and leaves the buffer untouched. The size counts the
    // terminator: "Portrait" read with size 4 comes back as "Por", and the result is still 1.
    if (it == s->values.end() || size < 1)
        return 0;
    std::snprintf(value, static_cast<size_t>(size), "%s", it->second.c_str());
    return 1;
}

} // namespace

// C linkage keeps the names unmangled, so dlsym finds them as written; the visibility exports them
// even from a build that hides its symbols.
#define FAKE_API extern "C" __attribute__((visibility("default")))

FAKE_API int wkhtmltopdf_init(int useGraphics)
{
    log("init " + std::to_string(useGraphics));
    return 1;
}
FAKE_API int wkhtmltopdf_deinit()
{
    log("deinit");
    return 1;
}
FAKE_API int wkhtmltopdf_extended_qt()
{
    return 0;
}
FAKE_API const char* wkhtmltopdf_version()
{
    return "0.0.0-fake";
}
FAKE_API void* wkhtmltopdf_create_global_settings()
{
    return new Settings;
}
FAKE_API void wkhtmltopdf_destroy_global_settings(void* s)
{
    delete static_cast<Settings*>(s);
}
FAKE_API void* wkhtmltopdf_create_object_settings()
{
    return new Settings;
}
FAKE_API void wkhtmltopdf_destroy_object_settings(void* s)
{
    delete static_cast<Settings*>(s);
}
FAKE_API int wkhtmltopdf_set_global_setting(void* s, const char* name, const char* value)
{
    return setValue(static_cast<Settings*>(s), "global", name, value);
}
FAKE_API int wkhtmltopdf_get_global_setting(void* s, const char* name, char* value, int size)
{
    return getValue(static_cast<Settings*>(s), name, value, size);
}
FAKE_API int wkhtmltopdf_set_object_setting(void* s, const char* name, const char* value)
{
    return setValue(static_cast<Settings*>(s), "object", name, value);
}
FAKE_API int wkhtmltopdf_get_object_setting(void* s, const char* name, char* value, int size)
{
    return getValue(static_cast<Settings*>(s), name, value, size);
}
FAKE_API void* wkhtmltopdf_create_converter(void* global)
{
    auto* c = new Converter;
    c->global = static_cast<Settings*>(global);
    return c;
}
FAKE_API void wkhtmltopdf_destroy_converter(void* converter)
{
    auto* c = static_cast<Converter*>(converter);
    // The settings die with the converter, so a settings object may be added once, to one
    // converter, and its creator must not destroy it after handing it over.
    delete c->global;
    for (Settings* s : c->objects)
        delete s;
    delete c;
    log("destroy_converter");
}
FAKE_API void wkhtmltopdf_set_warning_callback(void* c, StrCallback cb)
{
    static_cast<Converter*>(c)->warning = cb;
}
FAKE_API void wkhtmltopdf_set_error_callback(void* c, StrCallback cb)
{
    static_cast<Converter*>(c)->error = cb;
}
FAKE_API void wkhtmltopdf_set_phase_changed_callback(void* c, VoidCallback cb)
{
    static_cast<Converter*>(c)->phase = cb;
}
FAKE_API void wkhtmltopdf_set_progress_changed_callback(void* c, IntCallback cb)
{
    static_cast<Converter*>(c)->progress = cb;
}
FAKE_API void wkhtmltopdf_set_finished_callback(void* c, IntCallback cb)
{
    static_cast<Converter*>(c)->finished = cb;
}
FAKE_API void wkhtmltopdf_add_object(void* converter, void* settings, const char* data)
{
    auto* c = static_cast<Converter*>(converter);
    c->objects.push_back(static_cast<Settings*>(settings));
    log(std::string("add_object ") + (data ? data : "(file)"));
}
// Everything happens before the call returns, in the order phase, progress 50, warning, error,
// progress 100, output, finished. Callbacks that were not set are skipped. The error text does not
// depend on the result, so a test can have an error reported and still get 1.
FAKE_API int wkhtmltopdf_convert(void* converter)
{
    auto* c = static_cast<Converter*>(converter);
    log("convert");
    c->currentPhase = 1;
    if (c->phase)
        c->phase(c);
    if (c->progress)
        c->progress(c, 50);
    if (!gWarning.empty() && c->warning)
        c->warning(c, gWarning.c_str());
    if (!gError.empty() && c->error)
        c->error(c, gError.c_str());
    if (c->progress)
        c->progress(c, 100);
    // The index operator adds an empty "out" when none was set, so unset and empty both lead to
    // the memory buffer.
    const std::string out = c->global->values["out"];
    // With gWriteOut off, a result of 1 comes with neither a file nor new buffer content.
    if (gConvertResult == 1 && gWriteOut) {
        if (out.empty()) {
            c->output = "%PDF-1.4 fake";
        } else if (FILE* f = std::fopen(out.c_str(), "wb")) {
            std::fputs("%PDF-1.4 fake\n", f);
            std::fclose(f);
        }
    }
    // The file is closed by now, so the callback can already read it.
    if (c->finished)
        c->finished(c, gConvertResult);
    return gConvertResult;
}
FAKE_API int wkhtmltopdf_current_phase(void* c)
{
    return static_cast<Converter*>(c)->currentPhase;
}
FAKE_API int wkhtmltopdf_phase_count(void*)
{
    return 2;
}
FAKE_API const char* wkhtmltopdf_phase_description(void*, int phase)
{
    return phase == 1 ? "Seiten laden" : "";
}
FAKE_API const char* wkhtmltopdf_progress_string(void*)
{
    return "";
}
FAKE_API int wkhtmltopdf_http_error_code(void*)
{
    return 0;
}
FAKE_API long wkhtmltopdf_get_output(void* converter, const unsigned char** data)
{
    auto* c = static_cast<Converter*>(converter);
    *data = reinterpret_cast<const unsigned char*>(c->output.data());
    return static_cast<long>(c->output.size());
}

// ---- controls for the tests ----

// result: what convert returns and finished reports; writeOut: whether a successful
// conversion writes its "out" file; error and warning: texts reported during convert.
FAKE_API void fake_reset(int result, int writeOut, const char* error, const char* warning)
{
    gLog.clear();
    gConvertResult = result;
    gWriteOut = writeOut != 0;
    // Null and empty mean the same here: convert then leaves the callback out.
    gError = error ? error : "";
    gWarning = warning ? warning : "";
}
FAKE_API const char* fake_log()
{
    // The pointer goes stale with the next logged call or fake_reset, so the text has to be copied
    // before either.
    return gLog.c_str();
}
