#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

// The XML of one part of a Word or OpenDocument package, written with qualified names (the
// namespaces are declared as attributes of the root element).
class TPackageXml final
{
public:
    TPackageXml()
        : FWriter(&FBytes)
    {
    }
    TPackageXml(const TPackageXml&) = delete;
    TPackageXml& operator=(const TPackageXml&) = delete;

    void Declaration(bool standalone = false)
    {
        if (standalone)
            FWriter.writeStartDocument(QStringLiteral("1.0"), true);
        else
            FWriter.writeStartDocument(QStringLiteral("1.0"));
    }
    void Start(const char* name) { FWriter.writeStartElement(QLatin1String(name)); }
    void End() { FWriter.writeEndElement(); }
    void Empty(const char* name) { FWriter.writeEmptyElement(QLatin1String(name)); }
    void Attr(const char* name, const QString& value) { FWriter.writeAttribute(QLatin1String(name), value); }
    void Attr(const char* name, int value) { Attr(name, QString::number(value)); }
    void Text(const QString& text) { FWriter.writeCharacters(text); }
    // What is written so far (a start tag closed by Text()).
    const QByteArray& Bytes() const { return FBytes; }
    QByteArray Finish()
    {
        FWriter.writeEndDocument();
        return FBytes;
    }

private:
    QByteArray FBytes;
    QXmlStreamWriter FWriter;
};
