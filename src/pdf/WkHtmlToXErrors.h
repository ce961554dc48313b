#pragma once

#include "pdf/WkHtmlToXConsts.h"
#include "storage/Errors.h"

// The library is missing, or the binding was used wrongly.
class EWkHtmlToXError : public EVelloxError
{
public:
    using EVelloxError::EVelloxError;
};

// The library could not produce the PDF.
class EWkHtmlConvertError : public EVelloxError
{
public:
    using EVelloxError::EVelloxError;
};
