/*
 * Makes a temporary folder the program's data folder by writing its path to the settings store,
 * which is shared beyond the object. The constructor fills the folder before it writes the
 * setting, and the destructor removes the setting while the folder still exists. Failed set-up or
 * writing throws, but ReadFile returns empty bytes for a file it cannot open.
 */
#include "support/DataFolderFixture.h"

#include "platform/SettingsStore.h"
#include "session/Session.h"
#include "storage/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Hidden is needed so that dot files of the case are copied too.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // With from "/d/case" and to "/tmp/x", "/d/case/a/b.ini" becomes "/tmp/x/a/b.ini".
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(source, target))
            throw std::runtime_error("fixture: cannot copy " + source.toStdString());
    }
}
} // namespace

DataFolderFixture::DataFolderFixture(const QString& caseName)
{
    if (!FDir.isValid())
        throw std::runtime_error("fixture: no temporary folder");
    if (!caseName.isEmpty())
        copyTree(TestDataPath(caseName), FDir.path());
    SettingsStore::Write(SettingsStore::Store::Vellox, DataFolder::SaveDirValue, FDir.path());
}

DataFolderFixture::~DataFolderFixture()
{
    SettingsStore::Remove(SettingsStore::Store::Vellox, DataFolder::SaveDirValue);
}

QString DataFolderFixture::FilePath(const QString& relative) const
{
    return FDir.filePath(relative);
}

void DataFolderFixture::WriteFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = FilePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("fixture: cannot write " + path.toStdString());
}

QByteArray DataFolderFixture::ReadFile(const QString& relative) const
{
    QFile file(FilePath(relative));
    // A missing file and an empty one look the same to the caller.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void DataFolderFixture::NoPauses(TSession& session)
{
    // Changes a copy of the session's own store, so its other fields, such as the guard, keep
    // their values.
    TStoreContext store = session.Store();
    store.OverwritePauseMs = 0;
    store.PictureReplacePauseMs = 0;
    session.SetStore(store);
}

void DataFolderFixture::OpenSession(TSession& session, const QString& client, bool encrypted) const
{
    NoPauses(session);
    session.SetDataFolder(Path());
    TCommonSettings settings;
    settings.EncryptFiles = encrypted;
    session.SetSettings(settings);
    session.SetClient(client);
}

QString DataFolderFixture::TestDataPath(const QString& caseName)
{
    return QStringLiteral(VELLOX_TEST_DATA) + QLatin1Char('/') + caseName;
}
