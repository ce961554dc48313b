#pragma once

#include "pdf/HtmlToPDF.h"

#include <QString>
#include <QStringList>

// The command line: input HTML path, output PDF path, zoom in percent, orientation.
struct TParamData {
    QString pdfFileInput;
    QString pdfFileOut;
    int pdfZoom = 100;
    THTPDFOrientation pdfOrientation = htpdfPortrait;
};

// The command line without the program name, decoded as the system's file names are.
QStringList ProgramArguments(int argc, char* argv[]);

// `arguments` without the program name. A missing or non-numeric zoom is 100, a missing or
// non-numeric orientation portrait; numbers are taken as they are.
TParamData ReadParamData(const QStringList& arguments);
