#pragma once

#include <QString>

struct zip_error;

// libzip's reasons in the words of the program: what a user can meet while a backup is written
// or restored, in German. libzip's own English text stays with the error as its details.
namespace ZipReasons {

// The reason for libzip's error `zipCode` (ZIP_ER_*), with the system's text for errors that
// carry a system error number in `systemCode`.
QString German(int zipCode, int systemCode);
// libzip's own text of the same error.
QString Original(int zipCode, int systemCode);

// An error of libzip with both texts.
struct TReason {
    int Code = 0; // ZIP_ER_*
    QString German;
    QString Original;
};
TReason Of(const zip_error* error);
TReason Of(int zipCode);

} // namespace ZipReasons
