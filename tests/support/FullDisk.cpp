/*
 * Holds two one-shot orders to fail, one for config saves and one for writes, each with a count of
 * calls to let through first. A save order that falls due becomes a write order, and WriteStarting
 * hands out its byte limit once; -1 means no fault.
 */
#include "support/FullDisk.h"

#include "session/Session.h"

void TFullDisk::FailSave(qint64 bytes, int savesToSkip)
{
    FSaveBytes = bytes;
    FSaveSkip = savesToSkip;
}

void TFullDisk::FailWrite(qint64 bytes, int writesToSkip)
{
    FWriteBytes = bytes;
    FWriteSkip = writesToSkip;
}

void TFullDisk::Off()
{
    FSaveBytes = FWriteBytes = -1;
    FSaveSkip = FWriteSkip = 0;
}

// After FailSave(10, 1) the first save only lowers the count, and the second arms its write to
// stop after 10 bytes.
void TFullDisk::ConfigSaveStarting()
{
    if (FSaveBytes < 0)
        return;
    if (FSaveSkip > 0) {
        --FSaveSkip;
        return;
    }
    // The save's own write is the next one.
    FailWrite(FSaveBytes);
    FSaveBytes = -1;
}

qint64 TFullDisk::WriteStarting()
{
    if (FWriteBytes < 0)
        return -1;
    if (FWriteSkip > 0) {
        --FWriteSkip;
        return -1;
    }
    const qint64 bytes = FWriteBytes;
    FWriteBytes = -1;
    return bytes;
}

std::shared_ptr<TFullDisk> TFullDisk::In(TSession& session)
{
    auto disk = std::make_shared<TFullDisk>();
    TStoreContext store = session.Store();
    store.Guard.Faults = disk;
    session.SetStore(store);
    return disk;
}

TStoreContext TFullDisk::Store(const std::shared_ptr<TFullDisk>& disk, const QString& folder)
{
    TStoreContext store;
    store.Guard = TWriteGuard::Inside(folder);
    store.Guard.Faults = disk;
    return store;
}
