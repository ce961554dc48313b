#pragma once

#include "exchange/ActivityImport.h"
#include "exchange/SheetReader.h"

#include <QDialog>
#include <QVector>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TSession;

// "Tätigkeiten importieren": the sheet and the side, the columns assigned to the fields (by the
// export's headers where they match), a preview of the first rows, the dry run with its reasons
// per row, and the import through the session's save.
class TfrmActivityImport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmActivityImport)

public:
    // Rows of the preview under the header row.
    static constexpr int PreviewRows = 5;

    TfrmActivityImport(QWidget* parent, TSession& session, const QString& fileName, const QVector<TSheet>& sheets,
                       std::optional<TActivitySide> side);

    // The column chosen for each field (-1: none), in the order of ActivityImport::Fields.
    QVector<int> Mapping() const;
    void SetColumn(int field, int column);
    TActivitySide Side() const;

    // "Prüfen" and "Importieren".
    void RunCheck();
    void RunImport();
    int Imported() const { return FImported; }

private:
    void sheetChosen();
    void fillMapping();
    void fillPreview();
    void mappingChanged();
    const TSheet& sheet() const;

    TSession& FSession;
    QVector<TSheet> FSheets;
    int FHeaderRow = -1;
    std::optional<ActivityImport::TCheckResult> FChecked;
    int FImported = 0;
    bool FFilling = false;

    QComboBox* cbSheet = nullptr;
    QRadioButton* rbResp = nullptr;
    QRadioButton* rbProcessor = nullptr;
    QTableWidget* gridMapping = nullptr;
    QTableWidget* gridPreview = nullptr;
    QPlainTextEdit* memResult = nullptr;
    QPushButton* btnCheck = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnClose = nullptr;
};
