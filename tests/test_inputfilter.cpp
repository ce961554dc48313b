/*
 * Checks what the input fields let in by key, by clipboard and by context menu, how they clean
 * their text when the focus leaves, and how marked fields and radio groups behave. A small set of
 * helpers builds one of three field kinds and hides their different interfaces, so one test body
 * can run over rows for all of them. Input is sent as Qt events straight to the field, while text
 * set by the program goes through the setters and must stay unfiltered. The paste tests overwrite
 * the clipboard of the application, so each sets it anew just before pasting.
 */
#include "clients/ClientValidation.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// One field of each kind, configured as the dialogs do.
enum class Field { NameLine, AddressPlain, DigitsRich };

// The caller owns the field, which has no parent. The filter is attached before the field is
// handed out, so whatever a test types or pastes already passes through it.
std::unique_ptr<QWidget> makeField(Field kind)
{
    switch (kind) {
    case Field::NameLine: {
        auto edit = std::make_unique<QLineEdit>();
        InputFilter::Allow(edit.get(), ClientValidation::NameChars);
        return edit;
    }
    case Field::AddressPlain: {
        auto edit = std::make_unique<QPlainTextEdit>();
        InputFilter::Forbid(edit.get(), ClientValidation::AddressForbidden);
        return edit;
    }
    case Field::DigitsRich: {
        auto edit = std::make_unique<QTextEdit>();
        edit->setAcceptRichText(false);
        // The first set is for typed keys, the second for pasted text. A blank is therefore
        // dropped when typed but kept when pasted, as the digit rows of typedKeys and
        // pasteByKeyIsCleaned show.
        InputFilter::Allow(edit.get(), QStringLiteral("0123456789"), QStringLiteral("0123456789 "));
        return edit;
    }
    }
    return nullptr;
}

// The field must be one of the three kinds of makeField: what is neither a line edit nor a plain
// text edit is taken for a QTextEdit without a further check. The same holds for caretOf and
// setTextOf.
QString textOf(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->toPlainText();
    return qobject_cast<QTextEdit*>(field)->toPlainText();
}

// Counted in characters from the start of the text, a line break being one, so the result can be
// compared with the size of a string.
int caretOf(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->cursorPosition();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->textCursor().position();
    return qobject_cast<QTextEdit*>(field)->textCursor().position();
}

// These setters stand for the program, not the user. They also place the caret: at the end in a
// line edit, but at the start in the two multi-line kinds.
void setTextOf(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(text);
    else
        qobject_cast<QTextEdit*>(field)->setPlainText(text);
}

// The multi-line kinds are scroll areas, where mouse and context menu events arrive at the
// viewport; a line edit receives them itself.
QWidget* viewportOf(QWidget* field)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->viewport();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return rich->viewport();
    return field;
}

// Types each character as a key of its own, as a keyboard does.
void typeText(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        // The key code says nothing here, so the field has only the text of the event to go by,
        // which also allows characters such as umlauts that have no key on some keyboards.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// Sent directly, so the field needs neither a visible window nor the real focus. The reason
// counts: cleanOnLeaving expects a popup to leave the text alone.
void focusOut(QWidget* field, Qt::FocusReason reason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(field, &out);
}

} // namespace

// QtTest stores the columns of data rows as variants, which needs the enum to be known to the
// meta-type system before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Field)

class TestInputFilter : public QObject
{
    Q_OBJECT

private slots:
    void typedKeys_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name: letters, umlauts, blank, & - .")
            << Field::NameLine << QStringLiteral("Müller & Söhne-Co. KG") << QStringLiteral("Müller & Söhne-Co. KG");
        // An allowed list drops whatever it does not name, so é goes although ü and ö pass.
        QTest::newRow("name: / , ; ! é dropped")
            << Field::NameLine << QStringLiteral("a/b,c;d!eé1") << QStringLiteral("abcde1");
        // A forbidden list works the other way round: slash, exclamation mark and é stay because
        // only the named characters are dropped.
        QTest::newRow("address: | ; % dropped")
            << Field::AddressPlain << QStringLiteral("a|b;c%d /!é") << QStringLiteral("abcd /!é");
        QTest::newRow("digits only") << Field::DigitsRich << QStringLiteral("1a2 3") << QStringLiteral("123");
    }
    void typedKeys()
    {
        QFETCH(Field, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto edit = makeField(field);
        typeText(edit.get(), typed);
        QCOMPARE(textOf(edit.get()), expected);
    }

    void controlKeysPass()
    {
        // Backspace and Ctrl+X edit the text instead of adding to it, so the filter must not
        // swallow them: "abc" becomes "ab", then the cut empties the field and leaves "ab" on the
        // clipboard.
        const auto edit = makeField(Field::NameLine);
        auto* line = static_cast<QLineEdit*>(edit.get());
        typeText(line, QStringLiteral("abc"));
        QTest::keyClick(line, Qt::Key_Backspace);
        QCOMPARE(line->text(), QStringLiteral("ab"));
        line->selectAll();
        QTest::keyClick(line, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(line->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ab"));

        // Enter still reaches the field (a multi-line field takes it as a line break).
        const auto memo = makeField(Field::AddressPlain);
        typeText(memo.get(), QStringLiteral("a"));
        QTest::keyClick(memo.get(), Qt::Key_Return);
        typeText(memo.get(), QStringLiteral("b"));
        QCOMPARE(textOf(memo.get()), QStringLiteral("a\nb"));
    }

    void pasteByKeyIsCleaned_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("shiftInsert");
        // Only the slash goes; the blank before it and the one after it both remain, hence two in
        // a row.
        QTest::newRow("name, slash removed, both blanks kept")
            << Field::NameLine << QString() << QStringLiteral("Müller & Söhne / Co. KG")
            << QStringLiteral("Müller & Söhne  Co. KG") << false;
        QTest::newRow("name, whole text cleaned") << Field::NameLine << QStringLiteral("Alt ")
                                                  << QStringLiteral("+Neu!") << QStringLiteral("Alt Neu") << true;
        // Three breaks give three blanks: CR LF counts once, the lone LF once, and the final CR
        // leaves a blank at the end, which pasting does not trim.
        QTest::newRow("name, each line break one blank")
            << Field::NameLine << QString() << QStringLiteral("Mehr\r\nZeilig\nTest\r")
            << QStringLiteral("Mehr Zeilig Test ") << false;
        QTest::newRow("address") << Field::AddressPlain << QString() << QStringLiteral("a;b|c%d")
                                 << QStringLiteral("abcd") << false;
        QTest::newRow("digits, blanks may be pasted")
            << Field::DigitsRich << QString() << QStringLiteral("12 34x") << QStringLiteral("12 34") << false;
    }
    void pasteByKeyIsCleaned()
    {
        QFETCH(Field, field);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(bool, shiftInsert);
        const auto edit = makeField(field);
        // In a line edit the caret is now at the end, so the paste is appended. In a multi-line
        // field it would go in front of the earlier text, so a row with such a field and a filled
        // "before" needs another expectation.
        setTextOf(edit.get(), before);
        QApplication::clipboard()->setText(pasted);
        if (shiftInsert)
            QTest::keyClick(edit.get(), Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(edit.get()), expected);
        // The caret must end up behind the cleaned text, not where the longer raw text would have
        // put it.
        QCOMPARE(caretOf(edit.get()), expected.size());
    }

    // Every one-line input turns each line break of what comes in into one blank (CR LF being one
    // break): the input boxes, the line edits of the whole program once the rule is installed,
    // drop-downs' fields; a text set by the program stays as it is.
    void oneLineInputs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("input box, CR LF") << "input box" << "Mehrzeilig\r\nKategorie" << "Alt Mehrzeilig Kategorie";
        // The leading break becomes a blank that follows the one already in "Alt ", hence two
        // blanks before the A.
        QTest::newRow("input box, lone CR and LF") << "input box" << "\nA\rB\n" << "Alt  A B ";
        QTest::newRow("any line edit") << "line edit" << "Mehr\nZeilig\r\nTest" << "Alt Mehr Zeilig Test";
        // Two CR LF pairs are two breaks and give two blanks; runs are not merged.
        QTest::newRow("drop-down") << "drop-down" << "a\r\n\r\nb" << "Alt a  b";
        // clang-format on
    }
    void oneLineInputs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        // Nothing in this class takes the rule back, so it also holds for the line edits of the
        // tests that run after this one.
        InputFilter::KeepLineEditsOnOneLine();
        // Keeps the whole widget alive; edit is only a pointer into it, or to the owner itself in
        // the plain case.
        std::unique_ptr<QWidget> owner;
        QLineEdit* edit = nullptr;
        if (kind == QLatin1String("input box")) {
            std::unique_ptr<QInputDialog> box = MsgBox::NewInputBox(nullptr, QStringLiteral("Neu"),
                                                                    QStringLiteral("Text:"), QString());
            edit = box->findChild<QLineEdit*>();
            owner = std::move(box);
        } else if (kind == QLatin1String("line edit")) {
            owner = std::make_unique<QLineEdit>();
            edit = static_cast<QLineEdit*>(owner.get());
        } else {
            auto combo = std::make_unique<QComboBox>();
            // A drop-down has a line edit only while it is editable; otherwise lineEdit() gives
            // null.
            combo->setEditable(true);
            edit = combo->lineEdit();
            owner = std::move(combo);
        }
        QVERIFY(edit);
        owner->show();
        // A break set by the program must survive, even with the rule installed.
        edit->setText(QStringLiteral("Alt \nX"));
        QCOMPARE(edit->text(), QStringLiteral("Alt \nX"));
        edit->setText(QStringLiteral("Alt "));
        // Moves the caret to the end without selecting, so the paste adds to "Alt " and does not
        // replace it.
        edit->end(false);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // Retries while events are processed, so the text may also settle after the key event has
        // returned.
        QTRY_COMPARE(edit->text(), expected);
        QCOMPARE(edit->cursorPosition(), expected.size());
        // The value of the dialog must follow the cleaned text, not only what its line edit shows.
        if (auto* box = qobject_cast<QInputDialog*>(owner.get()))
            QCOMPARE(box->textValue(), expected);
    }

    // Input boxes are as wide as their caption and prompt need, and at least 400 pixels.
    void inputBoxWidth_data()
    {
        // A least width of 0 adds no demand of its own: such rows rest on the general minimum and
        // on the comparison with the text widths.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("least");
        // clang-format off
        QTest::newRow("short") << "Neu" << "Text:" << 400;
        QTest::newRow("long caption") << "Neue Kategorie betroffener Personen mit einem sehr langen Titel" << "Kategorie:" << 0;
        QTest::newRow("long prompt") << "Neu" << QString(80, QLatin1Char('m')) << 0;
        // clang-format on
    }
    void inputBoxWidth()
    {
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        QFETCH(int, least);
        std::unique_ptr<QInputDialog> box = MsgBox::NewInputBox(nullptr, caption, prompt, QString());
        box->show();
        // The caption is measured in bold, the prompt in the plain font of the box. The copy
        // leaves the font of the box itself as it is.
        QFont bold = box->font();
        bold.setBold(true);
        QVERIFY(box->width() >= 400);
        QVERIFY(box->width() >= least);
        QVERIFY2(box->width() > QFontMetrics(bold).horizontalAdvance(caption),
                 qPrintable(QString::number(box->width())));
        QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(prompt));
    }

    void pasteByContextMenuIsCleaned_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("expected");
        // Both rows paste "a/b c;d|". The name field loses slash, semicolon and bar, while the
        // address field keeps the slash.
        QTest::newRow("single line") << Field::NameLine << QStringLiteral("ab cd");
        QTest::newRow("multi-line") << Field::AddressPlain << QStringLiteral("a/b cd");
    }
    void pasteByContextMenuIsCleaned()
    {
        QFETCH(Field, field);
        QFETCH(QString, expected);
        const auto edit = makeField(field);
        edit->show();
        QApplication::clipboard()->setText(QStringLiteral("a/b c;d|"));
        bool pasted = false;
        // The timer has to be set before the menu opens. It fires from the event loop that runs
        // while the menu is up, inside sendEvent below. A failed check in here leaves only the
        // lambda; pasted then stays false and fails the test itself.
        QTimer::singleShot(0, this, [&pasted] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                // Compares only the beginning, because Qt may append the shortcut to the text of
                // the action. The match relies on the untranslated English menu.
                if (action->text().startsWith(QLatin1String("&Paste"))) {
                    action->trigger();
                    pasted = true;
                }
            }
            // Ends the menu, so that the handling of the event can finish and sendEvent returns.
            menu->close();
        });
        QWidget* target = viewportOf(edit.get());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(target, &event);
        QVERIFY(pasted);
        QCOMPARE(textOf(edit.get()), expected);
    }

    void programTextIsNotTouched()
    {
        const auto edit = makeField(Field::AddressPlain);
        // Holds a percent sign, a semicolon and a bar, the characters that the same field drops
        // when they are typed.
        setTextOf(edit.get(), QStringLiteral("100 % sicher; a|b"));
        QCOMPARE(textOf(edit.get()), QStringLiteral("100 % sicher; a|b"));
    }

    void maxLengthOfMultiLineFields()
    {
        QPlainTextEdit memo;
        InputFilter::SetMaxLength(&memo, 5);
        typeText(&memo, QStringLiteral("abcdefg"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("abcde"));
        // The selected text is replaced, so its five characters must not count against the limit:
        // all 5 places are free again and "1234567" is cut to "12345".
        memo.selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1234567"));
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo.toPlainText(), QStringLiteral("12345"));
    }

    void cleanOnLeaving()
    {
        QLineEdit name;
        InputFilter::CleanOnExit(&name, &ClientValidation::CleanName);
        name.setText(QStringLiteral("  Verein e.V... "));
        // With a popup, such as a context menu, the user is still busy with the field, so nothing
        // may change yet.
        focusOut(&name, Qt::PopupFocusReason);
        QCOMPARE(name.text(), QStringLiteral("  Verein e.V... "));
        focusOut(&name, Qt::TabFocusReason);
        // Outer blanks are gone and the three dots at the end have become one; the dot inside
        // "e.V" stays.
        QCOMPARE(name.text(), QStringLiteral("Verein e.V."));

        QPlainTextEdit memo;
        InputFilter::TrimOnExit(&memo);
        // Trimming works on the text as a whole: the blank and both breaks after "Straße" go, the
        // break between the lines stays.
        memo.setPlainText(QStringLiteral("  Name\nStraße \n\n"));
        focusOut(&memo, Qt::MouseFocusReason);
        QCOMPARE(memo.toPlainText(), QStringLiteral("Name\nStraße"));
    }

    void markingGoesWithTheNextChange()
    {
        QLineEdit edit;
        // Read before marking, as it is what the field must return to.
        const QColor normal = edit.palette().color(QPalette::Base);
        Marking::Mark(&edit);
        QVERIFY(Marking::IsMarked(&edit));
        QCOMPARE(edit.palette().color(QPalette::Base), QColor(255, 255, 0));
        typeText(&edit, QStringLiteral("x"));
        QVERIFY(!Marking::IsMarked(&edit));
        QCOMPARE(edit.palette().color(QPalette::Base), normal);

        // Marked again after a reset: only the new mark's change ends it.
        Marking::Mark(&edit);
        QVERIFY(Marking::IsMarked(&edit));
        // Carries out pending deleteLater calls now, so that anything left over from the first
        // mark would show its effect on the second here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(Marking::IsMarked(&edit));
        QCOMPARE(edit.palette().color(QPalette::Base), QColor(255, 255, 0));
        // The field still holds the "x" typed above, so clearing it is a real change. A change
        // made by the program ends the mark just as typing does.
        edit.clear();
        QCOMPARE(edit.palette().color(QPalette::Base), normal);

        TRadioGroup group(QStringLiteral("rgTest"), QStringLiteral("Gruppe"),
                          {QStringLiteral("ja"), QStringLiteral("nein")});
        Marking::Mark(&group);
        // A group is coloured through its window colour, which Qt paints for a child widget only
        // with autoFillBackground on; both must therefore be switched together.
        QCOMPARE(group.palette().color(QPalette::Window), QColor(255, 255, 0));
        QVERIFY(group.autoFillBackground());
        group.Button(1)->click();
        QVERIFY(!Marking::IsMarked(&group));
        QVERIFY(!group.autoFillBackground());
    }

    void radioGroupIndex()
    {
        TRadioGroup group(QStringLiteral("rgTest"), QStringLiteral("Gruppe"),
                          {QStringLiteral("ja"), QStringLiteral("nein")});
        QCOMPARE(group.ItemIndex(), -1);
        QSignalSpy clicked(&group, &TRadioGroup::Clicked);
        // The buttons are named after the group plus an underscore and their index from 0, so this
        // is "nein".
        group.findChild<QRadioButton*>(QStringLiteral("rgTest_1"))->click();
        QCOMPARE(group.ItemIndex(), 1);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toInt(), 1);
        group.SetItemIndex(0);
        QCOMPARE(group.ItemIndex(), 0);
        // -1 takes the choice back altogether. As the count below is still 1, setting the index
        // from code does not emit Clicked.
        group.SetItemIndex(-1);
        QCOMPARE(group.ItemIndex(), -1);
        QCOMPARE(clicked.size(), 1);
    }
};

QTEST_MAIN(TestInputFilter)
#include "test_inputfilter.moc"
