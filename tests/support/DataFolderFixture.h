#pragma once

#include <QString>
#include <QTemporaryDir>

class TSession;

// A temporary data folder for one test: optionally a copy of tests/data/<case>/, with the
// settings store's "SaveDir" pointed at it. The folder and the setting go when it is destroyed.
class DataFolderFixture
{
public:
    explicit DataFolderFixture(const QString& caseName = QString());
    ~DataFolderFixture();
    DataFolderFixture(const DataFolderFixture&) = delete;
    DataFolderFixture& operator=(const DataFolderFixture&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    QString Path() const { return FDir.path(); }
    QString FilePath(const QString& relative) const;

    // Writes `bytes` to a file below the folder, creating its folders.
    void WriteFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& relative) const;

    // Points a session at this data folder with client `client` selected (none when empty) and
    // scrambling as given; the other settings keep their defaults. Its saves do not pause.
    void OpenSession(TSession& session, const QString& client, bool encrypted = false) const;
    // A session's saves without the pauses the program makes before it replaces a file.
    static void NoPauses(TSession& session);

    // The folder of a test case's data below tests/data.
    static QString TestDataPath(const QString& caseName);

private:
    QTemporaryDir FDir;
};
