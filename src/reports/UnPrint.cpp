/*
 * Runs the dialog in which the user picks report sections and an output format, and which then
 * builds, saves, opens and, in send mode, mails the report. The constructor makes all widgets and
 * applies the request's presets. The print button and the auto-start timer both enter guardedRun,
 * which leads through RunReport and buildAndDeliver to deliver, and from there to makePdf,
 * openResult and sendAsMail. Events are processed during a run, so FProcessing keeps a second run
 * out and FStopProcess carries a stop request to the callbacks that are polled. beginRun and
 * endRun must stay paired.
 */
#include "reports/UnPrint.h"

#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXConsts.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/PendingEvents.h"
#include "reports/PrintMessages.h"
#include "reports/ReportMail.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfParts.h"
#include "reports/ReportRun.h"
#include "reports/SupervisoryAuthorities.h"
#include "reports/UnReportDialogs.h"
#include "reports/UnReportOutput.h"
#include "shell/Addresses.h"
#include "storage/Errors.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Indentation of an option under its section.
constexpr int OptionIndent = 20;
// A lower limit in pixels, not a fixed width: a size hint of 700 becomes 838, one of 900 stays
// 900.
constexpr int SendModeWidth = 838;

// Returns the pointer it was given, with its own type, so that a widget can be created, named and
// assigned in one expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Decides in buildSections which click handler a box gets. A contact option left out of this list
// would be handled as a plain section and never reach contactClicked.
bool isContactOption(TReportBox box)
{
    return box == boxShedulesWithContact || box == boxSheduleWithContact || box == boxDepartmentsWithContact
           || box == boxSubcontractorsWithContact;
}

} // namespace

// The order of the steps matters: the converter comes first because handlers of the output group
// write to it, the boxes must exist before applyPresets checks them, and the final size can only
// be measured once every panel has its visibility.
TfrmPrint::TfrmPrint(QWidget* parent, const TPrintRequest& request)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FRequest(request)
{
    setObjectName(QStringLiteral("frmPrint"));
    setModal(true);

    HtmlToPDF1 = new THtmlToPDF(this);
    HtmlToPDF1->setObjectName(QStringLiteral("HtmlToPDF1"));
    // Page size A4, margins of 2 cm, "times" in header and footer: the component's own defaults.
    HtmlToPDF1->pdfZoomFactor = ZoomRule::Default;
    ReportPdf::Prepare(*HtmlToPDF1);
    // ProgressBar1 does not exist yet at this point. The lambda captures the dialog and reads the
    // member when it is called, so no conversion may start before buildProcessing has run.
    HtmlToPDF1->OnProgressChange = [this](IWkConverter*, int progress) { ProgressBar1->setValue(progress); };
    HtmlToPDF1->OnError = [this](IWkConverter*, const QString& message) {
        MsgBox::Show(this, MsgBox::AppTitle, WkHtmlToXConsts::ErrorBoxText + message, MsgBox::Icon::Error, MsgBox::Ok);
    };
    HtmlToPDF1->OnWarning = [this](IWkConverter*, const QString& message) {
        MsgBox::Show(this, MsgBox::AppTitle, WkHtmlToXConsts::WarningBoxText + message, MsgBox::Icon::Warning,
                     MsgBox::Ok);
    };

    const bool send = FRequest.Exec == pexSend;
    imgPrint = named(new QLabel(this), "imgPrint");
    imgPrint->setFixedSize(40, 40);
    imgPrint->setPixmap(
        QPixmap(send ? QStringLiteral(":/icons/mail-forward-22.png") : QStringLiteral(":/icons/document-print-22.png"))
            .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgPrint->setAlignment(Qt::AlignCenter);

    gbSections = named(new QGroupBox(QStringLiteral("Verarbeitungsverzeichnis"), this), "gbSections");
    buildSections(gbSections);
    gbProcessing = buildProcessing();
    // Two pages share one place: the section boxes while idle and the progress display during a
    // run. beginRun and endRun switch between them.
    FStack = named(new QStackedWidget(this), "stkSections");
    FStack->addWidget(gbSections);
    FStack->addWidget(gbProcessing);
    gbOutput = buildOutput();

    btnPrint = named(new QPushButton(send ? QStringLiteral("Senden") : QStringLiteral("Drucken"), this), "btnPrint");
    // Enter in a single-line field triggers this button without leaving the field. The other push
    // buttons have auto-default switched off, so that they do not take over the default role when
    // they get the focus.
    btnPrint->setDefault(true);
    btnPrint->setAutoDefault(true);
    btnClose = named(new QPushButton(QStringLiteral("Schließen"), this), "btnClose");
    btnClose->setAutoDefault(false);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrint::guardedRun);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPrint::reject);

    // On a screen too low for the whole column, the column scrolls.
    auto* columnWidget = new QWidget(this);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FStack);
    column->addWidget(gbOutput);
    auto* scroll = named(new QScrollArea(this), "sbPrint");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* left = new QHBoxLayout;
    left->addWidget(imgPrint, 0, Qt::AlignTop);
    left->addWidget(scroll);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    // Built in print mode too and only hidden later, so beginRun and endRun can enable and disable
    // it without asking for the mode.
    gbSend = buildSend();
    top->addWidget(gbSend);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(buttons);

    tmrAutoStart = named(new QTimer(this), "tmrAutoStart");
    tmrAutoStart->setSingleShot(true);
    // Half a second between the first showing and the automatic run, so that the dialog can appear
    // before the work begins.
    tmrAutoStart->setInterval(500);
    connect(tmrAutoStart, &QTimer::timeout, this, &TfrmPrint::guardedRun);

    setWindowTitle((send ? QStringLiteral("Senden - ") : QStringLiteral("Drucken - ")) + FRequest.PageCaption);
    for (int box = 0; box < boxCount; ++box) {
        const auto b = TReportBox(box);
        FBoxes[std::size_t(box)]->setEnabled(ReportSections::EnabledFor(b, FRequest.Side));
    }
    applyPresets();
    if (send) {
        // When this changes the text, sendNameChanged runs and looks up the address that goes with
        // the name.
        cbSendName->setEditText(PrintMessages::DefaultAuthority);
        editSendSubject->setText(PrintMessages::SendSubject(FRequest.ClientName));
        QStringList lines = PrintMessages::SendLetter(FRequest.ClientName);
        lines << FRequest.SenderBlock;
        memoSendMessage->setPlainText(lines.join(QLatin1Char('\n')));
    }
    // Must come before the size hints are read below, as layouts leave hidden widgets out of their
    // measure.
    gbSend->setVisible(send);
    showPdfPanels();
    updatePrintButton();
    // Send mode widens the dialog to 838 pixels for the group "Senden" at the right. The column
    // shows whole as far as the screen has room; it goes into its scroll area only now, when it
    // shows what it is to show (the area measures it at once).
    scroll->setWidget(columnWidget);
    const QSize whole = columnWidget->sizeHint();
    scroll->setMinimumSize(whole);
    QSize size = sizeHint();
    const QSize room = ScreenFit::Room(this);
    // With a hint 900 pixels high and room for 700, the scroll area may shrink and the dialog
    // becomes 700 high. Both widths grow by the width of the vertical bar, because the horizontal
    // bar is switched off and the column would otherwise be cut at the right.
    if (size.height() > room.height()) {
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        scroll->setMinimumSize(whole.width() + bar, 0);
        size = QSize(size.width() + bar, room.height());
    }
    if (send)
        size.setWidth(qMax(size.width(), SendModeWidth));
    setFixedSize(size);
}

TfrmPrint::~TfrmPrint()
{
    // Deleting a dialog that is still shown hides it in the base class, which moves the focus out
    // of the fields (the name box then completes its text): those signals must no longer reach
    // this half-destroyed dialog.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// Fills FBoxes so that the index of a check box equals its TReportBox value; the other methods
// rely on this when they cast between the two.
void TfrmPrint::buildSections(QGroupBox* group)
{
    for (int box = 0; box < boxCount; ++box) {
        const auto b = TReportBox(box);
        auto* check = new QCheckBox(ReportSections::Caption(b), group);
        check->setObjectName(ReportSections::ObjectName(b));
        FBoxes[std::size_t(box)] = check;
        // The signal is clicked, not toggled: changes made by setChecked, as in applyPresets and
        // sectionClicked, do not run these handlers.
        if (isContactOption(b))
            connect(check, &QCheckBox::clicked, this, [this, b] { contactClicked(b); });
        else
            connect(check, &QCheckBox::clicked, this, [this, b] { sectionClicked(b); });
    }
    ReportDialogs::LayoutSections(group, FBoxes);
}

QGroupBox* TfrmPrint::buildProcessing()
{
    auto* group = named(new QGroupBox(QStringLiteral("Verarbeitungsverzeichnis"), this), "gbProcessing");
    lblProcessing = named(new QLabel(PrintMessages::Processing, group), "lblProcessing");
    lblProcessing->setWordWrap(true);
    ProgressBar1 = named(new QProgressBar(group), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    btnCancel = named(new QPushButton(QStringLiteral("Abbrechen"), group), "btnCancel");
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPrint::cancelClicked);
    auto* layout = new QVBoxLayout(group);
    layout->addStretch();
    layout->addWidget(lblProcessing);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    layout->addStretch();
    return group;
}

// Builds both the PDF settings and the hint that the PDF component is missing; showPdfPanels
// decides which of the two is visible.
QGroupBox* TfrmPrint::buildOutput()
{
    auto* group = named(new QGroupBox(QStringLiteral("Ausgabeformat"), this), "gbOutput");
    rbHTML = named(new QRadioButton(QStringLiteral("Als HTML drucken"), group), "rbHTML");
    rbPDF = named(new QRadioButton(QStringLiteral("Als PDF drucken"), group), "rbPDF");
    auto* format = new QButtonGroup(group);
    format->addButton(rbHTML);
    format->addButton(rbPDF);
    rbHTML->setChecked(true);
    // One connection is enough: the two buttons exclude each other, so rbHTML toggles with every
    // change of format.
    connect(rbHTML, &QRadioButton::toggled, this, &TfrmPrint::outputChanged);

    pnlPdfSettings = named(new QWidget(group), "pnlPdfSettings");
    edtZoom = named(new QLineEdit(QString::number(ZoomRule::Default), pnlPdfSettings), "edtZoom");
    edtZoom->setMaxLength(3);
    edtZoom->setFixedWidth(edtZoom->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    InputFilter::Allow(edtZoom, QStringLiteral("0123456789"));
    // Typed digits take effect when the field loses the focus; eventFilter catches that moment and
    // calls applyZoom.
    edtZoom->installEventFilter(this);
    btnZoomUp = named(new QToolButton(pnlPdfSettings), "btnZoomUp");
    btnZoomUp->setArrowType(Qt::UpArrow);
    // While the arrow is held down, clicked is emitted again and again, and each time stepZoom
    // moves the value by one.
    btnZoomUp->setAutoRepeat(true);
    btnZoomDown = named(new QToolButton(pnlPdfSettings), "btnZoomDown");
    btnZoomDown->setArrowType(Qt::DownArrow);
    btnZoomDown->setAutoRepeat(true);
    for (QToolButton* arrow : {btnZoomUp, btnZoomDown})
        arrow->setFixedSize(16, 11);
    connect(btnZoomUp, &QToolButton::clicked, this, [this] { stepZoom(1); });
    connect(btnZoomDown, &QToolButton::clicked, this, [this] { stepZoom(-1); });
    rbPortrait = named(new QRadioButton(QStringLiteral("Hochformat"), pnlPdfSettings), "rbPortrait");
    rbLandscape = named(new QRadioButton(QStringLiteral("Querformat"), pnlPdfSettings), "rbLandscape");
    auto* orientation = new QButtonGroup(pnlPdfSettings);
    orientation->addButton(rbPortrait);
    orientation->addButton(rbLandscape);
    // Set before the connection below, so this first check does not write to the converter; only a
    // later change by the user does.
    rbPortrait->setChecked(true);
    connect(rbPortrait, &QRadioButton::toggled, this,
            [this](bool portrait) { HtmlToPDF1->docOrientation = portrait ? htpdfPortrait : htpdfLandscape; });

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(btnZoomUp);
    arrows->addWidget(btnZoomDown);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Zoom:"), pnlPdfSettings));
    zoomRow->addWidget(edtZoom);
    zoomRow->addLayout(arrows);
    zoomRow->addWidget(new QLabel(QStringLiteral("% (Standardwert: 120%)"), pnlPdfSettings));
    zoomRow->addStretch();
    auto* orientationRow = new QHBoxLayout;
    orientationRow->addWidget(rbPortrait);
    orientationRow->addWidget(rbLandscape);
    orientationRow->addStretch();
    auto* settings = new QVBoxLayout(pnlPdfSettings);
    settings->setContentsMargins(OptionIndent, 0, 0, 0);
    settings->addLayout(zoomRow);
    settings->addLayout(orientationRow);

    pnlPdfMissing = named(new QWidget(group), "pnlPdfMissing");
    auto* missing = named(new QLabel(PrintMessages::PdfNotInstalled, pnlPdfMissing), "lblPdfMissing");
    missing->setWordWrap(true);
    btnInstall = named(new QPushButton(QStringLiteral("Jetzt installieren"), pnlPdfMissing), "btnInstall");
    btnInfo = named(new QPushButton(QStringLiteral("Info"), pnlPdfMissing), "btnInfo");
    for (QPushButton* button : {btnInstall, btnInfo})
        button->setAutoDefault(false);
    connect(btnInfo, &QPushButton::clicked, this, &TfrmPrint::showPdfInfo);
    connect(btnInstall, &QPushButton::clicked, this, &TfrmPrint::installPdf);
    auto* missingButtons = new QHBoxLayout;
    missingButtons->addWidget(btnInstall);
    missingButtons->addWidget(btnInfo);
    missingButtons->addStretch();
    auto* missingLayout = new QVBoxLayout(pnlPdfMissing);
    missingLayout->setContentsMargins(OptionIndent, 0, 0, 0);
    missingLayout->addWidget(missing);
    missingLayout->addLayout(missingButtons);

    auto* layout = new QVBoxLayout(group);
    layout->addWidget(rbHTML);
    layout->addWidget(rbPDF);
    layout->addWidget(pnlPdfSettings);
    layout->addWidget(pnlPdfMissing);
    return group;
}

QGroupBox* TfrmPrint::buildSend()
{
    auto* group = named(new QGroupBox(QStringLiteral("Senden"), this), "gbSend");
    cbSendName = named(new QComboBox(group), "cbSendName");
    cbSendName->setEditable(true);
    // A name typed by hand stays in the edit field and is not added to the list of authorities
    // when Enter is pressed.
    cbSendName->setInsertPolicy(QComboBox::NoInsert);
    cbSendName->lineEdit()->setMaxLength(250);
    cbSendName->setMaxVisibleItems(SupervisoryAuthorities::All().size());
    editSendMail = named(new QLineEdit(group), "editSendMail");
    editSendMail->setMaxLength(250);
    InputFilter::Allow(editSendMail, SupervisoryAuthorities::AddressChars);
    // Connected after editSendMail is made and before the items are added: the first item put into
    // an empty combo box becomes current, which changes the edit text and already fills in an
    // address.
    connect(cbSendName, &QComboBox::editTextChanged, this, &TfrmPrint::sendNameChanged);
    for (const SupervisoryAuthorities::TAuthority& authority : SupervisoryAuthorities::All())
        cbSendName->addItem(authority.Name);
    editSendSubject = named(new QLineEdit(group), "editSendSubject");
    editSendSubject->setMaxLength(250);
    memoSendMessage = named(new QPlainTextEdit(group), "memoSendMessage");
    memoSendMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget* field : std::initializer_list<QWidget*>{cbSendName, editSendMail, editSendSubject, memoSendMessage})
        InputFilter::TrimOnExit(field);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Empfänger-Name:"), group));
    layout->addWidget(cbSendName);
    layout->addWidget(new QLabel(QStringLiteral("Empfänger-E-Mail:"), group));
    layout->addWidget(editSendMail);
    layout->addWidget(new QLabel(QStringLiteral("Betreff:"), group));
    layout->addWidget(editSendSubject);
    layout->addWidget(new QLabel(QStringLiteral("Nachricht:"), group));
    layout->addWidget(memoSendMessage, 1);
    group->setMinimumWidth(380);
    return group;
}

// ---- set-up ----

void TfrmPrint::applyPresets()
{
    for (TReportBox box : ReportSections::Presets(FRequest.Mode))
        FBoxes[std::size_t(box)]->setChecked(true);
}

// Called by the constructor and again by installPdf, so the whole state is derived anew from
// IsInstalled. Each call also resets the format: PDF for sending and HTML for printing if the
// component is there, otherwise HTML.
void TfrmPrint::showPdfPanels()
{
    const bool installed = THtmlToPDF::IsInstalled();
    rbPDF->setEnabled(installed);
    if (installed)
        (FRequest.Exec == pexSend ? rbPDF : rbHTML)->setChecked(true);
    else
        rbHTML->setChecked(true);
    pnlPdfSettings->setVisible(installed);
    pnlPdfMissing->setVisible(!installed);
    // Called directly because setChecked on a button that is already checked emits no toggled
    // signal, and the settings would then keep a stale enabled state.
    outputChanged();
}

void TfrmPrint::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; fitting to the screen and the automatic start belong
    // to the first time only.
    if (FShown)
        return;
    FShown = true;
    ScreenFit::FitToScreen(this, true);
    // Needs both a mode that starts by itself and at least one chosen section. Otherwise the
    // dialog waits for the user.
    if (ReportSections::AutoStart(FRequest.Mode) && ReportSections::SectionCount(Selection()) > 0)
        tmrAutoStart->start();
}

// Reads the boxes afresh on each call and looks only at the check mark, so a box that is checked
// but disabled still counts as selected.
TReportSelection TfrmPrint::Selection() const
{
    TReportSelection selection;
    for (int box = 0; box < boxCount; ++box)
        selection.Set(TReportBox(box), FBoxes[std::size_t(box)]->isChecked());
    return selection;
}

// ---- interplay ----

void TfrmPrint::updatePrintButton()
{
    // The same condition as at the start of RunReport, which repeats it because the timer gets
    // there without the button.
    btnPrint->setEnabled(ReportSections::SectionCount(Selection()) > 0);
}

// boxShedule and boxShedules exclude each other: checking one clears the other. Unlike with radio
// buttons, both may be off, since clearing a box leaves its counterpart alone.
void TfrmPrint::sectionClicked(TReportBox box)
{
    if (box == boxShedule && FBoxes[boxShedule]->isChecked())
        FBoxes[boxShedules]->setChecked(false);
    else if (box == boxShedules && FBoxes[boxShedules]->isChecked())
        FBoxes[boxShedule]->setChecked(false);
    updatePrintButton();
}

// Qt has already changed the check mark when this runs, so the consent step receives the box in
// its new state.
void TfrmPrint::contactClicked(TReportBox box)
{
    ReportDialogs::AskContactConsent(this, box, FBoxes[std::size_t(box)]);
}

void TfrmPrint::outputChanged()
{
    // The settings stay visible with HTML chosen and are only disabled, so the layout of the
    // fixed-size dialog does not move.
    const bool pdf = rbPDF->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{edtZoom, btnZoomUp, btnZoomDown, rbPortrait, rbLandscape})
        control->setEnabled(pdf);
}

// Only watches: the event is passed on to the base class, so the field still handles its own loss
// of focus.
bool TfrmPrint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtZoom && event->type() == QEvent::FocusOut)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

// Brings the text into the allowed form first and converts it afterwards, so the field and the
// converter hold the same number.
void TfrmPrint::applyZoom()
{
    const QString text = ZoomRule::Clamp(edtZoom->text());
    if (text != edtZoom->text())
        edtZoom->setText(text);
    HtmlToPDF1->pdfZoomFactor = text.toInt();
}

void TfrmPrint::stepZoom(int delta)
{
    // Starts from the text in the field, not from pdfZoomFactor: a click on a tool button does not
    // take the focus, so digits just typed have not been through applyZoom yet.
    const int value = ZoomRule::Step(edtZoom->text(), delta);
    edtZoom->setText(QString::number(value));
    HtmlToPDF1->pdfZoomFactor = value;
}

void TfrmPrint::showPdfInfo()
{
    MsgBox::Information(this, PrintMessages::PdfInfo);
}

void TfrmPrint::installPdf()
{
    if (MsgBox::Show(this, MsgBox::AppTitle, PrintMessages::InstallQuestion, MsgBox::Icon::Information,
                     MsgBox::Ok | MsgBox::Cancel)
        != MsgBox::Ok)
        return;
    const QString address = Addresses::WkhtmltopdfSetup();
    // A handler given in the request takes the place of the desktop's own way of opening the
    // address. If opening fails, the method ends without the message that follows.
    const bool opened = FRequest.OpenURL ? FRequest.OpenURL(address) : Desktop::Open(address).Ok();
    if (!opened)
        return;
    MsgBox::Information(this, PrintMessages::InstallDone);
    // Looks for the component again, so that PDF can be chosen without opening the dialog anew.
    showPdfPanels();
}

// ---- the run ----

void TfrmPrint::sendNameChanged(const QString& name)
{
    // The present address goes in as the fallback: an unknown name returns it unchanged, while a
    // known one replaces even an address typed by hand.
    const QString address = SupervisoryAuthorities::AddressFor(name, editSendMail->text());
    // Setting an equal text would still move the cursor to the end and clear the undo history of
    // the field.
    if (address != editSendMail->text())
        editSendMail->setText(address);
}

// Trims all fields, then reports the first empty one, marks it and puts the focus there. Only
// emptiness is tested, not the form of the address.
bool TfrmPrint::sendChecks()
{
    // A field left by Enter on the default button has not been trimmed yet: blanks are no text.
    for (QLineEdit* edit : {cbSendName->lineEdit(), editSendMail, editSendSubject}) {
        // The name comes first for a reason: trimming it can run sendNameChanged.
        // "Landesbeauftragter Berlin" with a trailing blank matches no authority, without it it
        // does, and the address is then replaced before it is trimmed and checked itself.
        if (edit->text().trimmed() != edit->text())
            edit->setText(edit->text().trimmed());
    }
    if (memoSendMessage->toPlainText().trimmed() != memoSendMessage->toPlainText())
        memoSendMessage->setPlainText(memoSendMessage->toPlainText().trimmed());
    struct TCheck {
        QWidget* Field;
        QString Text;
        const QString& Message;
    };
    // The texts are copied here, so the table must be set up after the trimming above.
    const TCheck checks[] = {
        {cbSendName, cbSendName->currentText(), PrintMessages::SendNoName},
        {editSendMail, editSendMail->text(), PrintMessages::SendNoAddress},
        {editSendSubject, editSendSubject->text(), PrintMessages::SendNoSubject},
        {memoSendMessage, memoSendMessage->toPlainText(), PrintMessages::SendNoMessage},
    };
    for (const TCheck& check : checks) {
        if (!check.Text.isEmpty())
            continue;
        MsgBox::Warning(this, check.Message);
        Marking::Mark(check.Field);
        check.Field->setFocus();
        return false;
    }
    return true;
}

// Puts the dialog into its running state; endRun must follow on every path, or the dialog stays
// locked and the wait cursor remains.
void TfrmPrint::beginRun()
{
    FStack->setCurrentWidget(gbProcessing);
    lblProcessing->setText(PrintMessages::Processing);
    // cancelClicked disables the button, so it has to be enabled again for each run.
    btnCancel->setEnabled(true);
    gbOutput->setEnabled(false);
    btnPrint->setEnabled(false);
    btnClose->setEnabled(false);
    gbSend->setEnabled(false);
    FProcessing = true;
    // A stop request left over from an earlier run would end the new one at its first poll.
    FStopProcess = false;
    FSent = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One step after the head and one after every section.
    ProgressBar1->setRange(0, ReportSections::SectionCount(Selection()) + 1);
    // With three sections the bar now runs from 0 to 4. The PDF step sets a range of its own
    // later.
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

void TfrmPrint::endRun()
{
    // Override cursors form a stack in Qt: exactly one is taken off for the one that beginRun put
    // on.
    QApplication::restoreOverrideCursor();
    FStack->setCurrentWidget(gbSections);
    gbOutput->setEnabled(true);
    btnClose->setEnabled(true);
    gbSend->setEnabled(true);
    // Not simply switched on: the button follows the selection, as it does outside a run.
    updatePrintButton();
    FProcessing = false;
}

void TfrmPrint::guardedRun()
{
    // Nothing may leave a slot by an exception; until the session's guard takes over, errors of
    // a run are shown here.
    try {
        RunReport();
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, e.Message());
    } catch (const std::exception& e) {
        MsgBox::Error(this, QString::fromLocal8Bit(e.what()));
    }
    // A close request made during a run is only noted, and carried out here. The test of
    // FProcessing matters when the timer fires inside a running report: that inner call returns
    // from RunReport at once and must not close the dialog under the outer run.
    if (FCloseAfterRun && !FProcessing) {
        FCloseAfterRun = false;
        QDialog::reject();
    }
}

void TfrmPrint::RunReport()
{
    // Events are processed during a run, so the timer can arrive here while a run started by hand
    // is still going.
    if (FProcessing || ReportSections::SectionCount(Selection()) == 0)
        return;
    // Checked before beginRun, while the fields are still enabled and can take the focus.
    if (FRequest.Exec == pexSend && !sendChecks())
        return;
    beginRun();
    {
        // Whatever happens below, the dialog returns to its idle state.
        struct TEnd {
            TfrmPrint* Form;
            ~TEnd() { Form->endRun(); }
        } end{this};
        buildAndDeliver();
    }
    // The mail program has the record now: the dialog's work is done.
    if (FSent) {
        // Reached after the inner block has called endRun, so the dialog is idle when it closes.
        // The flag is cleared so that guardedRun does not reject a dialog that was just accepted.
        FCloseAfterRun = false;
        accept();
    }
}

void TfrmPrint::buildAndDeliver()
{
    TReportRunOptions options;
    options.Folder = FRequest.Client;
    options.Side = FRequest.Side;
    // The boxes are hidden during the run, so the later calls of Selection in deliver and
    // sendAsMail see the same choice.
    options.Selection = Selection();
    options.SelectedActivity = FRequest.SelectedActivity;
    options.Application = MsgBox::AppTitle;
    options.Version = version();
    TReportRun run(options);
    run.OnProgress = [this](int position) { ProgressBar1->setValue(position); };
    // Throttled: a large record has thousands of steps, each one a full round of events otherwise.
    run.PendingEvents = PendingEvents::Process;
    run.StopRequested = [this] { return FStopProcess; };
    run.OnAttachmentFailure = [this](const QString& message) { MsgBox::Error(this, message); };
    const std::optional<TReportDocument> doc = run.Build();
    // Without a document the run ends here, before a file is written and without a message.
    if (!doc)
        return;
    deliver(*doc);
}

void TfrmPrint::deliver(const TReportDocument& doc)
{
    // Declared outside the try block so that the handlers below can name the file that was being
    // worked on.
    QString result;
    try {
        const QString html = ReportOutput::HtmlFileName(FRequest.Client, Clock::Now());
        result = html;
        // The HTML file is written in either format, because the PDF is made from it.
        ReportOutput::Save(doc, html, FRequest.Client.Store().Guard);
        if (rbPDF->isChecked()) {
            const QString pdf = ReportOutput::PdfFileName(html);
            const PdfFinish::TDocumentData data = ReportPdf::DocumentData(ReportSections::Title(Selection()),
                                                                          FRequest.Client.Store().Author(),
                                                                          MsgBox::AppTitle, version());
            // The bar still has the range of the sections; it starts again from 0 to 100 until the
            // page counts of makePdf arrive.
            ProgressBar1->setRange(0, 100);
            ProgressBar1->setValue(0);
            switch (makePdf(html, pdf, data)) {
            case ReportOutputUi::TPdfOutcome::Stopped:
                // Like a stop while building, the run leaves nothing behind.
                QFile::remove(html);
                return;
            case ReportOutputUi::TPdfOutcome::Converted:
                result = pdf;
                break;
            // The result still names the HTML file, so that one is opened, and mailed in send
            // mode.
            case ReportOutputUi::TPdfOutcome::HtmlOnly:
                MsgBox::Error(parentWidget(), PrintMessages::HtmlOnly);
                break;
            }
        }
        // If the report could not be opened, it is neither remembered as the last result nor
        // offered for sending.
        if (!openResult(result))
            return;
        FLastResult = result;
        if (FRequest.Exec == pexSend) {
            sendAsMail(result);
            return;
        }
        // The box names what was opened: the HTML file also when its PDF could not be made.
        const bool htmlPrinted = !result.endsWith(QStringLiteral(".pdf"));
        MsgBox::Information(this, htmlPrinted ? PrintMessages::PrintedAsHtml : PrintMessages::PrintedAsPdf);
    } catch (const EVelloxError& e) {
        // Covers saving, converting, opening and mailing alike. These errors end here and do not
        // reach guardedRun.
        MsgBox::Error(this, PrintMessages::SaveFailure(result, e.Message()));
    } catch (const std::exception& e) {
        MsgBox::Error(this, PrintMessages::SaveFailure(result, QString::fromLocal8Bit(e.what())));
    }
}

// Leaves FSent false when the user declines or gives up, so that RunReport keeps the dialog open.
void TfrmPrint::sendAsMail(const QString& report)
{
    if (MsgBox::Show(this, MsgBox::AppTitle, ReportMail::SendQuestion, MsgBox::Icon::Question, MsgBox::Yes | MsgBox::No)
        != MsgBox::Yes)
        return;
    ReportMail::TReportMail mail;
    mail.Client = FRequest.Client;
    mail.ReportFile = report;
    const TReportSelection selection = Selection();
    mail.WithActivities = selection[boxShedules] || selection[boxShedule];
    mail.RecipientName = cbSendName->currentText();
    mail.RecipientAddress = editSendMail->text();
    mail.Subject = editSendSubject->text();
    // Blank lines survive as empty entries: "A", an empty line and "B" give three items.
    mail.Message = memoSendMessage->toPlainText().split(QLatin1Char('\n'));
    // The mail is put together once, so each retry sends the same content; the loop ends with
    // success or when the user does not choose to retry.
    for (;;) {
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail);
        FLastAttachment = sent.Attachment;
        if (sent.Ok) {
            FSent = true;
            return;
        }
        // A failed attempt without an error text is treated as cancelled by the user.
        const QString error = sent.Error.isEmpty() ? ReportMail::UserCancelled : sent.Error;
        if (MsgBox::Show(this, MsgBox::AppTitle, ReportMail::RetryText(sent.Attachment, error), MsgBox::Icon::Error,
                         MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return;
    }
}

// Supplies the callbacks through which the conversion keeps the dialog alive, learns of a stop and
// reports its pages.
ReportOutputUi::TPdfOutcome TfrmPrint::makePdf(const QString& html, const QString& pdf,
                                               const PdfFinish::TDocumentData& data)
{
    PdfWorkers::THooks hooks;
    hooks.PendingEvents = [] { QCoreApplication::processEvents(); };
    hooks.StopRequested = [this] { return FStopProcess; };
    hooks.OnProgress = [this](const PdfWorkers::TProgress& progress) {
        // After a stop request the label must go on showing the cancelling text.
        if (progress.Joining && !FStopProcess)
            lblProcessing->setText(PrintMessages::Joining);
        ProgressBar1->setRange(0, progress.PagesExpected);
        ProgressBar1->setValue(progress.PagesDone);
        // Qt fills in value and maximum: 3 of 12 pages reads "Seite 3 von 12".
        ProgressBar1->setFormat(QStringLiteral("Seite %v von %m"));
        ProgressBar1->setTextVisible(true);
    };
    return ReportOutputUi::MakePdf(this, *HtmlToPDF1, FRequest.Settings, html, pdf, data, FRequest.Client.Store().Guard,
                                   HtmlpressWait, hooks);
}

QString TfrmPrint::version() const
{
    // The version given in the request wins; the application's own is used only if that is empty.
    return FRequest.Version.isEmpty() ? QCoreApplication::applicationVersion() : FRequest.Version;
}

bool TfrmPrint::openResult(const QString& file)
{
    return ReportOutputUi::OpenWithRetry(this, file);
}

// ---- stopping and closing ----

void TfrmPrint::cancelClicked()
{
    // Only sets the flag. The run ends once its callbacks are polled, so the dialog stays in its
    // running state until then.
    FStopProcess = true;
    lblProcessing->setText(PrintMessages::Cancelling);
    btnCancel->setEnabled(false);
}

// Neither answer closes the dialog at once. With yes the run is asked to stop; otherwise it goes
// on and guardedRun closes the dialog afterwards.
void TfrmPrint::askStop()
{
    if (MsgBox::AskYesNo(this, PrintMessages::CloseQuestion))
        FStopProcess = true;
    else
        FCloseAfterRun = true;
}

// Reached by the close button and by Escape; during a run both lead to the question instead of
// closing.
void TfrmPrint::reject()
{
    if (FProcessing) {
        askStop();
        return;
    }
    QDialog::reject();
}

void TfrmPrint::closeEvent(QCloseEvent* event)
{
    if (FProcessing) {
        // Without this the window would close while the run on the call stack still uses the
        // dialog.
        event->ignore();
        askStop();
        return;
    }
    // When idle, the base class calls reject, which then closes the dialog normally.
    QDialog::closeEvent(event);
}
