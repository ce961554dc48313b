#!/usr/bin/python3
# Opens the files of the export with the peers users open them with and prints what they see
# as JSON: python-docx for Word, openpyxl for the spreadsheet, python's csv for CSV, zipfile and
# ElementTree for OpenDocument.
import csv
import json
import sys
import zipfile
import xml.etree.ElementTree as ET


def docx_dump(path):
    import docx
    from docx.oxml.ns import qn

    d = docx.Document(path)

    # The text of a paragraph's runs; tab stops of its properties are no text.
    def text_of(p):
        parts = []
        for run in p.iter(qn('w:r')):
            for node in run:
                if node.tag == qn('w:t'):
                    parts.append(node.text or '')
                elif node.tag == qn('w:br'):
                    parts.append('\n')
                elif node.tag == qn('w:tab'):
                    parts.append('\t')
        return ''.join(parts)

    def table_of(t):
        return {
            'rows': len(t.rows),
            'first': [c.text for c in t.rows[0].cells] if t.rows else [],
            'cells': [[c.text for c in row.cells] for row in t.rows],
            'nested': [table_of(n) for row in t.rows for c in row.cells for n in c.tables],
        }

    body = d.element.body
    with zipfile.ZipFile(path) as z:
        footer = z.read('word/footer1.xml').decode('utf-8')
        names = z.namelist()
    return {
        'headings': [[p.style.name, p.text] for p in d.paragraphs if p.style.name.startswith('Heading')],
        'tables': [table_of(t) for t in d.tables],
        'texts': [text_of(p) for p in body.iter(qn('w:p'))],
        'title': d.core_properties.title,
        'author': d.core_properties.author,
        'footer': footer,
        'pictures': len(d.inline_shapes),
        'pageBreaks': len(list(body.iter(qn('w:pageBreakBefore')))),
        'parts': names,
    }


def odt_dump(path):
    ns = {
        'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
        'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
        'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
        'dc': 'http://purl.org/dc/elements/1.1/',
        'meta': 'urn:oasis:names:tc:opendocument:xmlns:meta:1.0',
        'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0',
    }
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        content = ET.fromstring(z.read('content.xml'))
        meta = ET.fromstring(z.read('meta.xml'))
        styles = z.read('styles.xml').decode('utf-8')
        ET.fromstring(z.read('META-INF/manifest.xml'))
        mimetype = z.read('mimetype').decode('ascii')
    text = content.find('office:body/office:text', ns)

    def all_text(node):
        return ''.join(node.itertext())

    return {
        'first': infos[0].filename,
        'firstStored': infos[0].compress_type == zipfile.ZIP_STORED,
        'mimetype': mimetype,
        'headings': [[h.get('{%s}outline-level' % ns['text']), all_text(h)] for h in text.iter('{%s}h' % ns['text'])],
        'tables': len(text.findall('table:table', ns)),
        'texts': [all_text(p) for p in text.iter('{%s}p' % ns['text'])],
        'title': meta.findtext('office:meta/dc:title', namespaces=ns),
        'author': meta.findtext('office:meta/meta:initial-creator', namespaces=ns),
        'pictures': len(list(text.iter('{%s}image' % ns['draw']))),
        'pageFields': 'text:page-number' in styles and 'text:page-count' in styles,
    }


def xlsx_dump(path):
    import openpyxl

    wb = openpyxl.load_workbook(path)
    sheets = []
    for ws in wb.worksheets:
        rows = list(ws.iter_rows())
        sheets.append({
            'name': ws.title,
            'rows': [[c.value for c in row] for row in rows],
            'types': sorted({c.data_type for row in rows for c in row}),
            'formulas': sum(1 for row in rows for c in row
                            if c.data_type == 'f' or (isinstance(c.value, str) and c.data_type != 's')),
            'nonText': sum(1 for row in rows for c in row if c.value is not None and not isinstance(c.value, str)),
            'boldHeader': all(c.font.bold for c in rows[0]) if rows else False,
            'freeze': ws.freeze_panes,
            'filter': ws.auto_filter.ref,
            'widths': {k: v.width for k, v in ws.column_dimensions.items()},
        })
    return {'sheets': sheets, 'title': wb.properties.title, 'author': wb.properties.creator}


def csv_dump(path):
    with open(path, encoding='utf-8-sig', newline='') as f:
        return {'rows': list(csv.reader(f, delimiter=';'))}


if __name__ == '__main__':
    kind, path = sys.argv[1], sys.argv[2]
    dump = {'docx': docx_dump, 'odt': odt_dump, 'xlsx': xlsx_dump, 'csv': csv_dump}[kind]
    json.dump(dump(path), sys.stdout, ensure_ascii=False)
