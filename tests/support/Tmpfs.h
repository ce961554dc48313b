#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs for the length of one test, to try writes on a full or read-only disk; only
// root may mount one (the tests skip otherwise).
class TTmpfs
{
public:
    // `options` as mount takes them ("size=256k").
    explicit TTmpfs(const QString& options);
    ~TTmpfs();
    TTmpfs(const TTmpfs&) = delete;
    TTmpfs& operator=(const TTmpfs&) = delete;

    bool Mounted() const { return FMounted; }
    QString Path() const { return FDir.path(); }
    bool RemountReadOnly();

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

// Fills the file system of `folder` up to `freeBytes` (whole pages) with one file named
// "filler".
bool fillUpTo(const QString& folder, qint64 freeBytes);
