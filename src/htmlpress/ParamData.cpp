/*
 * Turns positional arguments into the parameter record, with a default for each number that cannot
 * be read.
 */
#include "htmlpress/ParamData.h"

namespace {
int intArgument(const QStringList& arguments, int index, int fallback)
{
    // Past the end of the list value() gives an empty string, which toInt rejects, so the fallback
    // applies.
    bool ok = false;
    const int value = arguments.value(index).toInt(&ok, 10);
    return ok ? value : fallback;
}
} // namespace

TParamData ReadParamData(const QStringList& arguments)
{
    TParamData data;
    data.pdfFileInput = arguments.value(0);
    data.pdfFileOut = arguments.value(1);
    data.pdfZoom = intArgument(arguments, 2, 100);
    data.pdfOrientation = static_cast<THTPDFOrientation>(intArgument(arguments, 3, htpdfPortrait));
    return data;
}
