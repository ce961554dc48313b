#pragma once

#include <QString>

// libzip's reasons in the words of the program: what a user can meet while a backup is written
// or restored, in German. libzip's own English text stays with the error as its details.
namespace ZipReasons {

// The reason for libzip's error `zipCode` (ZIP_ER_*), with the system's text for errors that
// carry a system error number in `systemCode`.
QString German(int zipCode, int systemCode);
// libzip's own text of the same error.
QString Original(int zipCode, int systemCode);

} // namespace ZipReasons
