#pragma once

#include "storage/StoreContext.h"

#include <memory>

class TSession;

// A disk that fills up when a test says so: the store's seam for faults (IWriteFaults). Once it
// is in a store, a save or write that it is told to fail stops after the given number of bytes
// as on a full disk, and the old file stays.
class TFullDisk final : public IWriteFaults
{
public:
    // The next config-file save (TConfigFile::Save) fails after `bytes` bytes; the first
    // `savesToSkip` saves from now still succeed. -1 switches it off.
    void FailSave(qint64 bytes, int savesToSkip = 0);
    // The same for the next write of any file (AtomicFile).
    void FailWrite(qint64 bytes, int writesToSkip = 0);
    void Off();

    void ConfigSaveStarting() override;
    qint64 WriteStarting() override;

    // A disk in the session's store, for everything the session and its windows write.
    static std::shared_ptr<TFullDisk> In(TSession& session);
    // A store of the test's own that writes to `disk` (and guards `folder` when given).
    static TStoreContext Store(const std::shared_ptr<TFullDisk>& disk, const QString& folder = QString());

private:
    qint64 FSaveBytes = -1;
    int FSaveSkip = 0;
    qint64 FWriteBytes = -1;
    int FWriteSkip = 0;
};
