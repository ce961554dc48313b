#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

// The "OK" (default) and "Abbrechen" buttons at the right end of a dialog's last row; "Abbrechen"
// rejects the dialog. The caller connects "OK".
struct TDialogButtons {
    QPushButton* OK;
    QPushButton* Cancel;
};
TDialogButtons AddOkCancel(QBoxLayout* layout, QDialog* dialog);
