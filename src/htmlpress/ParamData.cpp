/*
 * Turns the raw command line into decoded strings and reads the conversion parameters from them by
 * position.
 */
#include "htmlpress/ParamData.h"

#include <QFile>

namespace {
int intArgument(const QStringList& arguments, int index, int fallback)
{
    bool ok = false;
    // Past the end of the list value() gives an empty string, so a missing argument fails toInt
    // like a non-numeric one.
    const int value = arguments.value(index).toInt(&ok, 10);
    return ok ? value : fallback;
}
} // namespace

QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

TParamData ReadParamData(const QStringList& arguments)
{
    TParamData data;
    data.pdfFileInput = arguments.value(0);
    data.pdfFileOut = arguments.value(1);
    data.pdfZoom = intArgument(arguments, 2, 100);
    data.pdfOrientation = static_cast<THTPDFOrientation>(intArgument(arguments, 3, htpdfPortrait));
    return data;
}
