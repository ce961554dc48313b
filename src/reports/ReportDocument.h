#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The document of one report run in memory: an ordered list of text blocks that the builders
// append. The file is the blocks in order, each followed by CR LF.
class TReportDocument
{
public:
    // Line breaks inside the blocks the builders make.
    static inline const QString NL = QStringLiteral("\r\n");

    void Add(const QString& block) { FBlocks.append(block); }
    // One block of several lines.
    void AddLines(const QStringList& lines) { FBlocks.append(lines.join(NL)); }

    const QStringList& Blocks() const { return FBlocks; }
    int Count() const { return FBlocks.size(); }
    bool IsEmpty() const { return FBlocks.isEmpty(); }
    void Clear() { FBlocks.clear(); }

    QString Text() const;
    QByteArray ToUtf8() const { return Text().toUtf8(); }

private:
    QStringList FBlocks;
};
