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
    // `details`: what a library said in its own words (libzip's English reason), for the error
    // report; the message says it in German.
    EVelloxError(const QString& message, const QString& details)
        : EVelloxError(message)
    {
        FDetails = details;
    }
    const QString& Message() const { return FMessage; }
    const QString& Details() const { return FDetails; }
    // Innermost first; null when it could not be recorded.
    const ExceptionTracking::TStackPtr& Stack() const { return FStack; }

private:
    QString FMessage;
    QString FDetails;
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
