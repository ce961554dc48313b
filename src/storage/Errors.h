#pragma once

#include "platform/ExceptionTracking.h"

#include <QString>

#include <stdexcept>

// Errors of file and platform operations travel as exceptions; dialogs catch them around their
// save steps and turn them into message boxes. Each error keeps the call stack of the place that
// raised it, for the error report.
class EVelloxError : public std::runtime_error
{
public:
    explicit EVelloxError(const QString& message)
        : std::runtime_error(message.toStdString())
        , FMessage(message)
        , FStack(ExceptionTracking::CaptureStack())
    {
    }
    const QString& Message() const { return FMessage; }
    // Innermost first; null when it could not be recorded.
    const ExceptionTracking::TStackPtr& Stack() const { return FStack; }

private:
    QString FMessage;
    ExceptionTracking::TStackPtr FStack;
};

// A file could not be read or written; the message names the file.
class EFileError : public EVelloxError
{
public:
    EFileError(const QString& message, const QString& fileName)
        : EVelloxError(message)
        , FFileName(fileName)
    {
    }
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};

// A stored text did not convert to the type asked for.
class EConvertError : public EVelloxError
{
public:
    using EVelloxError::EVelloxError;
};
