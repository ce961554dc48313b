/*
 * Sums the block sizes first, so that the joined text grows within one reserved buffer.
 */
#include "reports/ReportDocument.h"

QString TReportDocument::Text() const
{
    qsizetype size = 0;
    for (const QString& block : FBlocks)
        size += block.size() + NL.size();
    QString text;
    text.reserve(int(size));
    for (const QString& block : FBlocks) {
        text += block;
        text += NL;
    }
    return text;
}
