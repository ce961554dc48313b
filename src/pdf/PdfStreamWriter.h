#pragma once

#include "storage/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <unordered_map>
#include <vector>

// A PDF written front to back while its sources are read one after the other: the objects of a
// page (and all they use) go out with new numbers as soon as the page is handed over, so that a
// joined document of tens of thousands of pages never stands in memory, neither as libqpdf's
// objects nor as bytes. Object 1 is the catalog and object 2 the flat page tree, both written by
// Finish(). The file is written atomically; without Finish() nothing of it stays.
class TPdfStreamWriter final
{
public:
    TPdfStreamWriter(const QString& target, const TWriteGuard& guard);
    ~TPdfStreamWriter();
    TPdfStreamWriter(const TPdfStreamWriter&) = delete;
    TPdfStreamWriter& operator=(const TPdfStreamWriter&) = delete;

    // Starts the objects of another source document: references are numbered anew for it.
    // `pages` are the source's page objects; a reference to one of them takes the number the page
    // gets when it is written, whenever that is.
    void BeginSource(const std::vector<QPDFObjectHandle>& pages);
    // Writes a page of the current source (its /Parent becomes the page tree) with everything it
    // refers to not written yet; returns the page's new object number.
    int AddPage(QPDFObjectHandle page);
    // Reserves an object number for an object written later by WriteObject().
    int Reserve();
    // Writes object `number` with `body` (PDF syntax, references to the numbers of this file).
    void WriteObject(int number, const QByteArray& body);

    int PageCount() const { return int(FPages.size()); }
    // The new object number of the `index`th page written (from 0).
    int PageObject(int index) const { return FPages[size_t(index)]; }

    // The page tree, the catalog (with `catalogEntries`, PDF syntax), the document information
    // `info` (an object number, or 0), the cross-reference table; then the file is committed.
    void Finish(const QByteArray& catalogEntries, int info);

    // A text string of PDF syntax (UTF-16 with byte order mark where needed).
    static QByteArray TextString(const QString& text);

private:
    int numberOf(QPDFObjectHandle& object);
    void write(const QByteArray& bytes);
    void write(const char* data, size_t length);
    void serialize(QPDFObjectHandle object, QByteArray& out, bool skipParent);
    void writeIndirect(int number, QPDFObjectHandle object);
    void flush();

    std::unique_ptr<AtomicFile::TWriter> FFile;
    QByteArray FBuffer;
    qint64 FOffset = 0;
    // The offset of each object by number; -1 for one reserved and not written yet.
    std::vector<qint64> FOffsets;
    std::vector<int> FPages;
    // The current source: its objects' new numbers by object and generation, the ones still to be
    // written, and which of them are pages (written only through AddPage).
    std::unordered_map<unsigned long long, int> FNumbers;
    std::unordered_map<unsigned long long, bool> FIsPage;
    std::vector<std::pair<int, QPDFObjectHandle>> FPending;
    QString FTarget;
};
