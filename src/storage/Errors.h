#pragma once

#include <QString>

#include <stdexcept>

// Errors of file and platform operations travel as exceptions; dialogs catch them around their
// save steps and turn them into message boxes.
class EVelloxError : public std::runtime_error
{
public:
    explicit EVelloxError(const QString& message)
        : std::runtime_error(message.toStdString())
        , FMessage(message)
    {
    }
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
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
