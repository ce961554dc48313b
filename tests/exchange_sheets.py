#!/usr/bin/python3
# Tables for the import of activities, made the way users and other programs make them:
#   exchange_sheets.py own FILE.xlsx N      a user's own sheet (openpyxl): headers of its own,
#                                           dates as date cells, N rows, the second without a name
#   exchange_sheets.py mixed FILE.xlsx N    the same with the export's headers but for the purpose
#   exchange_sheets.py inline FILE.xlsx     inline strings, a formula with its stored result,
#                                           a number and a boolean cell (written by hand)
#   exchange_sheets.py bomb FILE.xlsx       a sheet that unpacks to 200 MB of blanks
#   exchange_sheets.py entities FILE.xlsx   a sheet with a document type declaration
import datetime
import sys
import zipfile

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '</Types>')
ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    'officeDocument" Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="Liste" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    'worksheet" Target="worksheets/sheet1.xml"/></Relationships>')


def package(path, sheet, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, 'w', compression) as z:
        z.writestr('[Content_Types].xml', CONTENT_TYPES)
        z.writestr('_rels/.rels', ROOT_RELS)
        z.writestr('xl/workbook.xml', WORKBOOK)
        z.writestr('xl/_rels/workbook.xml.rels', WORKBOOK_RELS)
        z.writestr('xl/worksheets/sheet1.xml', sheet)


OWN_HEADERS = ['Bezeichnung', 'Seit', 'Abteilung', 'Wozu', 'Profiling?', 'Scoring?', 'Rechtsgrundlage',
               'Wer ist betroffen', 'Welche Daten', 'Empfänger intern', 'Löschung', 'TOM', 'Programme']
# The export's headers but for the purpose, which the user assigns by hand.
MIXED_HEADERS = ['Verarbeitungstätigkeit', 'Datum der Einführung', 'Fachabteilungen', 'Wozu', 'Profiling', 'Scoring',
                 'Rechtsgrundlagen', 'Betroffene Personen', 'Datenkategorien', 'Interne Empfänger', 'Löschfristen',
                 'TOM Anlagen', 'Software']


def own(path, rows, headers=OWN_HEADERS):
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Meine Verarbeitungen'
    sheet.append(headers)
    for i in range(rows):
        name = '' if i == 1 else 'Tätigkeit %02d – Übersicht' % (i + 1)
        name = name.replace('–', '-')
        sheet.append([name, datetime.datetime(2025, 1 + i % 12, 1 + i % 28), 'Personalabteilung',
                      'Zweck Nr. %d\nmit Umlauten äöü und 5 €' % (i + 1), 'Nein', 'nein',
                      'Art. 6 Abs. 1 lit. b DS-GVO', 'Kunden\nBeschäftigte', 'Adressdaten',
                      'Buchhaltung (R, M)', 'nach Ablauf von handels- und steuerrechtlichen Aufbewahrungspflichten',
                      'VA DATENSICHERUNG', 'Excel (R, C)'])
    book.save(path)


def inline(path):
    sheet = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row r="1"><c r="A1" t="inlineStr"><is><t>Verarbeitungstätigkeit</t></is></c>'
        '<c r="B1" t="inlineStr"><is><r><t>Zweck der </t></r><r><t>Verarbeitung</t></r></is></c>'
        '<c r="C1" t="inlineStr"><is><t>Profiling</t></is></c>'
        '<c r="E1" t="inlineStr"><is><t>Risikostufe</t></is></c></row>'
        '<row r="3"><c r="A3" t="str"><f>CONCATENATE("Web","shop")</f><v>Webshop</v></c>'
        '<c r="B3" t="inlineStr"><is><t xml:space="preserve">Bestellungen &amp; Versand</t></is></c>'
        '<c r="C3" t="b"><v>0</v></c><c r="E3"><v>2.5</v></c></row>'
        '</sheetData></worksheet>')
    package(path, sheet)


def bomb(path):
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet '
             'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             + ' ' * (200 * 1024 * 1024) + '</sheetData></worksheet>')
    package(path, sheet)


def entities(path):
    sheet = ('<?xml version="1.0" encoding="UTF-8"?>'
             '<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             '<row r="1"><c r="A1" t="inlineStr"><is><t>&b;</t></is></c></row></sheetData></worksheet>')
    package(path, sheet)


if __name__ == '__main__':
    kind, target = sys.argv[1], sys.argv[2]
    if kind == 'own':
        own(target, int(sys.argv[3]))
    elif kind == 'mixed':
        own(target, int(sys.argv[3]), MIXED_HEADERS)
    elif kind == 'inline':
        inline(target)
    elif kind == 'bomb':
        bomb(target)
    elif kind == 'entities':
        entities(target)
    else:
        sys.exit('unknown kind ' + kind)
