/*
 * Dialog that turns the rows of a table into new activities of the session's current client.
 * Choosing a sheet or a side finds the header row anew, rebuilds the column mapping and the
 * preview, and drops the last check; choosing another column for a field only drops the check. A
 * check keeps its result in FChecked, and the import is unlocked only while that result has
 * accepted rows. Check and import take their input from the controls at the moment of the call, so
 * the mapping exists nowhere but in the combo boxes of the grid.
 */
#include "exchange/UnActivityImport.h"

#include "export/ActivityTable.h"
#include "session/Session.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// "C: Zweck der Verarbeitung": the column's letters and its header.
QString columnName(int column, const QString& header)
{
    // Letters have no digit for zero, so 1 is taken off before each division by 26. Column 25
    // gives n = 26 and "Z"; column 27 gives n = 28, first "B", then n = 1 and "A" in front: "AB".
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(ushort('A' + (n - 1) % 26)));
    // simplified() also folds line breaks inside a header into single spaces, so the name stays on
    // one line.
    return header.trimmed().isEmpty() ? letters : letters + QStringLiteral(": ") + header.simplified();
}

// Wait cursor for the lifetime of the object. Qt stacks override cursors, so each set needs
// exactly one restore; the destructor gives it on early returns and exceptions too.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds the controls, picks the side and its sheet, and only then connects the signals, so the
// preselection does not run sheetChosen() several times; the one call at the end fills everything.
// The sheets are copied, but the session is held by reference and must outlive the dialog.
TfrmActivityImport::TfrmActivityImport(QWidget* parent, TSession& session, const QString& fileName,
                                       const QVector<TSheet>& sheets, std::optional<TActivitySide> side)
    : QDialog(parent)
    , FSession(session)
    , FSheets(sheets)
{
    setObjectName(QStringLiteral("frmActivityImport"));
    setWindowTitle(QStringLiteral("Tätigkeiten importieren"));
    resize(900, 760);

    auto* top = new QVBoxLayout(this);
    auto* source = new QLabel(QStringLiteral("Tabelle: ") + QDir::toNativeSeparators(fileName), this);
    source->setObjectName(QStringLiteral("lblFile"));
    top->addWidget(source);

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Blatt:"), this));
    cbSheet = new QComboBox(this);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    for (const TSheet& s : FSheets)
        cbSheet->addItem(s.Name);
    cbSheet->setEnabled(FSheets.size() > 1);
    choice->addWidget(cbSheet, 1);
    choice->addSpacing(20);
    choice->addWidget(new QLabel(QStringLiteral("Tätigkeiten:"), this));
    rbResp = new QRadioButton(QStringLiteral("als Verantwortlicher"), this);
    rbResp->setObjectName(QStringLiteral("rbResp"));
    rbProcessor = new QRadioButton(QStringLiteral("als Auftragsverarbeiter"), this);
    rbProcessor->setObjectName(QStringLiteral("rbProcessor"));
    choice->addWidget(rbResp);
    choice->addWidget(rbProcessor);
    top->addLayout(choice);

    auto* mappingBox = new QGroupBox(QStringLiteral("Zuordnung der Spalten"), this);
    auto* mappingLayout = new QVBoxLayout(mappingBox);
    mappingLayout->addWidget(new QLabel(QStringLiteral("Spalten mit den Überschriften des Exports sind zugeordnet; "
                                                       "ordnen Sie die übrigen Felder den Spalten Ihrer Tabelle zu."),
                                        mappingBox));
    gridMapping = new QTableWidget(0, 2, mappingBox);
    gridMapping->setObjectName(QStringLiteral("gridMapping"));
    gridMapping->setHorizontalHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Spalte der Tabelle")});
    gridMapping->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    gridMapping->horizontalHeader()->setStretchLastSection(true);
    gridMapping->verticalHeader()->hide();
    mappingLayout->addWidget(gridMapping);
    top->addWidget(mappingBox, 3);

    auto* previewBox = new QGroupBox(QStringLiteral("Vorschau"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    gridPreview = new QTableWidget(previewBox);
    gridPreview->setObjectName(QStringLiteral("gridPreview"));
    gridPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPreview->setWordWrap(false);
    previewLayout->addWidget(gridPreview);
    top->addWidget(previewBox, 2);

    auto* resultBox = new QGroupBox(QStringLiteral("Prüfung"), this);
    auto* resultLayout = new QVBoxLayout(resultBox);
    memResult = new QPlainTextEdit(resultBox);
    memResult->setObjectName(QStringLiteral("memResult"));
    memResult->setReadOnly(true);
    memResult->setPlaceholderText(QStringLiteral("\"Prüfen\" prüft jede Zeile mit den Regeln des Editors, ohne etwas "
                                                 "zu speichern."));
    resultLayout->addWidget(memResult);
    top->addWidget(resultBox, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCheck = new QPushButton(QStringLiteral("Prüfen"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnImport = new QPushButton(QStringLiteral("Importieren"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    // Locked until RunCheck() has found at least one acceptable row.
    btnImport->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral("Schließen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    // A side given by the caller wins. Otherwise it is guessed from the first sheet alone, and
    // without any sheet it is sideResp.
    const TActivitySide initial = side.value_or(FSheets.isEmpty() ? sideResp
                                                                  : ActivityImport::GuessSide(FSheets.first()));
    // The export's workbook: the sheet of the side.
    for (int i = 0; i < FSheets.size(); ++i) {
        // Without a match the first sheet stays current, as a combo box selects the first entry it
        // is given.
        if (FSheets[i].Name == ActivityTable::SheetName(initial))
            cbSheet->setCurrentIndex(i);
    }
    (initial == sideResp ? rbResp : rbProcessor)->setChecked(true);

    connect(cbSheet, qOverload<int>(&QComboBox::currentIndexChanged), this,
            ui::Guarded(this, [this] { sheetChosen(); }));
    // One button is enough: both share a parent and exclude each other, so each change of side
    // toggles rbResp. Connecting rbProcessor as well would refill everything twice.
    connect(rbResp, &QRadioButton::toggled, this, ui::Guarded(this, [this] { sheetChosen(); }));
    connect(btnCheck, &QPushButton::clicked, this, ui::Guarded(this, [this] { RunCheck(); }));
    connect(btnImport, &QPushButton::clicked, this, ui::Guarded(this, [this] { RunImport(); }));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    sheetChosen();
}

const TSheet& TfrmActivityImport::sheet() const
{
    // Lets the method return a reference even when no sheet is selected (index -1); callers then
    // see a sheet without rows.
    static const TSheet none;
    const int i = cbSheet->currentIndex();
    return i >= 0 && i < FSheets.size() ? FSheets[i] : none;
}

TActivitySide TfrmActivityImport::Side() const
{
    return rbProcessor->isChecked() ? sideProcessor : sideResp;
}

void TfrmActivityImport::sheetChosen()
{
    // The header row comes first because both fill methods read it. mappingChanged() comes last,
    // when FFilling is off again, and drops a check made for the former sheet or side.
    FHeaderRow = ActivityImport::HeaderRow(sheet(), Side());
    fillMapping();
    fillPreview();
    mappingChanged();
}

void TfrmActivityImport::fillMapping()
{
    // While this is set, mappingChanged() returns at once, so the rebuilding of the combo boxes
    // does not count as a choice by the user.
    FFilling = true;
    const QVector<ActivityImport::TField>& fields = ActivityImport::Fields(Side());
    // Without a header row the list is empty, and each field offers only "(keine)".
    const QStringList headers = FHeaderRow >= 0 ? sheet().Rows[FHeaderRow] : QStringList();
    const QVector<int> automatic = ActivityImport::AutoMapping(headers, Side());
    gridMapping->setRowCount(fields.size());
    for (int f = 0; f < fields.size(); ++f) {
        auto* item = new QTableWidgetItem(fields[f].Header + (fields[f].Required ? QStringLiteral(" *") : QString()));
        item->setFlags(Qt::ItemIsEnabled);
        gridMapping->setItem(f, 0, item);
        auto* combo = new QComboBox(gridMapping);
        combo->setObjectName(QStringLiteral("cbColumn%1").arg(f));
        // The entry's data is the column number, -1 for none. As this entry comes first, column c
        // stands at index c + 1.
        combo->addItem(QStringLiteral("(keine)"), -1);
        for (int c = 0; c < headers.size(); ++c)
            combo->addItem(columnName(c, headers[c]), c);
        // Shifted by one for "(keine)": column 2 selects entry 3, and -1 selects entry 0.
        combo->setCurrentIndex(automatic[f] + 1);
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                ui::Guarded(this, [this] { mappingChanged(); }));
        // The table takes ownership of the combo box. The grid row is the index of the field,
        // which Mapping() and SetColumn() rely on.
        gridMapping->setCellWidget(f, 1, combo);
    }
    FFilling = false;
}

void TfrmActivityImport::fillPreview()
{
    const TSheet& s = sheet();
    // Without a header row (-1) the preview starts at row 0. With the header in row 2 of 10 rows,
    // first is 3 and last is 8, so rows 3 to 7 are shown; a shorter sheet ends the preview
    // earlier.
    const int first = FHeaderRow + 1;
    int columns = 0;
    const int last = std::min<int>(s.Rows.size(), first + PreviewRows);
    // Rows may differ in length, so the widest one counts. The header row is included, so that a
    // column with a header but no cells below it still appears.
    for (int r = std::max(FHeaderRow, 0); r < last; ++r)
        columns = std::max<int>(columns, s.Rows[r].size());
    gridPreview->clear();
    gridPreview->setColumnCount(columns);
    gridPreview->setRowCount(std::max(0, last - first));
    QStringList labels;
    for (int c = 0; c < columns; ++c)
        labels << columnName(c, FHeaderRow >= 0 ? s.Rows[FHeaderRow].value(c) : QString());
    gridPreview->setHorizontalHeaderLabels(labels);
    QStringList rowLabels;
    for (int r = first; r < last; ++r) {
        // Rows count from 0 here and from 1 for the user: row 3 is labelled 4.
        rowLabels << QString::number(r + 1);
        for (int c = 0; c < s.Rows[r].size(); ++c) {
            // One line per cell: the lists of a cell joined as the grid can show them.
            QString text = s.Rows[r].at(c);
            text.replace(QLatin1Char('\n'), QStringLiteral(" | "));
            // Shortened for display only; the check reads the sheet itself.
            gridPreview->setItem(r - first, c, new QTableWidgetItem(text.left(200)));
        }
    }
    gridPreview->setVerticalHeaderLabels(rowLabels);
}

QVector<int> TfrmActivityImport::Mapping() const
{
    // Position f of the result belongs to field f, with the column number taken from the data of
    // the chosen entry.
    QVector<int> mapping;
    for (int f = 0; f < gridMapping->rowCount(); ++f) {
        const auto* combo = qobject_cast<QComboBox*>(gridMapping->cellWidget(f, 1));
        mapping << (combo ? combo->currentData().toInt() : -1);
    }
    return mapping;
}

void TfrmActivityImport::SetColumn(int field, int column)
{
    // Searches by the stored column number, not by position: -1 finds "(keine)", 0 the entry after
    // it. A changed selection reaches mappingChanged() like one made by hand.
    if (auto* combo = qobject_cast<QComboBox*>(gridMapping->cellWidget(field, 1)))
        combo->setCurrentIndex(combo->findData(column));
}

void TfrmActivityImport::mappingChanged()
{
    if (FFilling)
        return;
    // Result, text and button go together: a result that belongs to another mapping must be
    // neither shown nor imported.
    FChecked.reset();
    memResult->clear();
    btnImport->setEnabled(false);
}

void TfrmActivityImport::RunCheck()
{
    if (!FSession.HasClient())
        return;
    TWaitCursor wait;
    // The result serves for the summary, the button and the number asked about in RunImport(),
    // which does not save from it.
    FChecked = ActivityImport::Check(FSession.CurrentClient(), Side(), sheet(), FHeaderRow, Mapping());
    memResult->setPlainText(FChecked->Summary());
    btnImport->setEnabled(FChecked->Accepted() > 0);
}

void TfrmActivityImport::RunImport()
{
    // The method is public and can be called without the button, so it tests for a valid check
    // itself.
    if (!FChecked || FChecked->Accepted() == 0)
        return;
    const int count = FChecked->Accepted();
    if (!MsgBox::AskYesNo(this, QStringLiteral("%1 neue Verarbeitungstätigkeiten jetzt anlegen?").arg(count)))
        return;
    QString error;
    {
        // Its block ends before the message boxes below, which therefore appear with the normal
        // cursor.
        TWaitCursor wait;
        // The files may have changed since the check: the rows are checked once more.
        const ActivityImport::TCheckResult checked = ActivityImport::Check(FSession.CurrentClient(), Side(), sheet(),
                                                                           FHeaderRow, Mapping());
        // Takes the fresh result, so the number imported can differ from the one the user
        // confirmed. Each save goes through the session by way of the callback; a failure comes
        // back as text in error.
        FImported = ActivityImport::Import(
            FSession.CurrentClient(), Side(), checked,
            [this](TActivitySide side, TSaveKind kind, int number, const TActivityRecord& record) {
                return FSession.SaveActivity(side, kind, number, record);
            },
            &error);
    }
    if (!error.isEmpty()) {
        MsgBox::Error(this, error);
        // The dialog stays open, but the check is dropped: another attempt has to begin with
        // "Prüfen".
        mappingChanged();
        return;
    }
    MsgBox::Information(this, ActivityImport::DoneMessage(FImported));
    accept();
}
