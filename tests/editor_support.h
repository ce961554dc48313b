#pragma once

#include "activities/UnCheckListView.h"
#include "activities/UnEditorPage.h"
#include "commondata/TomFiles.h"
#include "session/Session.h"
#include "storage/ZelClasses.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

// Small helpers of the editor tests.
namespace EditorTest {

template <class T>
T* child(QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("control %s not found", qPrintable(name));
    return found;
}

inline TCheckListView* list(QObject* parent, const QString& name)
{
    return child<TCheckListView>(parent, QStringLiteral("ListView") + name);
}

inline QTreeWidgetItem* row(TCheckListView* view, const QString& caption)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        if (view->topLevelItem(i)->text(0) == caption)
            return view->topLevelItem(i);
    }
    return nullptr;
}

inline void tick(TCheckListView* view, const QString& caption, bool on = true)
{
    QTreeWidgetItem* item = row(view, caption);
    QVERIFY2(item, qPrintable(caption));
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

inline void select(TCheckListView* view, const QString& caption)
{
    QTreeWidgetItem* item = row(view, caption);
    QVERIFY2(item, qPrintable(caption));
    view->clearSelection();
    view->setCurrentItem(item);
}

// What a marked control goes through when its dialog is active again after the message box: the
// focus comes back, and a list takes a current row. None of it is the user's answer.
inline void comeBackAfterMessage(QWidget* control)
{
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(control, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(control, &in);
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        if (view->model() && view->model()->rowCount() > 0)
            view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
    }
}

// A wheel turn from the window system over `over` (such events travel to the parents when no
// one takes them); returns how far the page's scroll bar moved.
inline int wheelStep(QAbstractScrollArea* page, QWidget* over, int delta)
{
    QScrollBar* bar = page->verticalScrollBar();
    const int before = bar->value();
    const QPoint pos(over->width() / 2, over->height() / 2);
    QWheelEvent event(pos, over->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // As QTest delivers its keys: sendEvent() would make the event a synthetic one again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(over, &event);
    return bar->value() - before;
}

// The wheel over a section's caption scrolls an editor's page a quarter of its delta, once; over
// the section's list the list scrolls, and the page stays.
inline void checkWheelStep(QWidget* editor, const QString& section)
{
    editor->resize(1100, 760);
    auto* page = editor->findChild<TEditorPage*>();
    QScrollBar* bar = page->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QWidget* panel = editor->findChild<QWidget*>(QStringLiteral("pnl") + section + QStringLiteral("Caption"));
    QVERIFY(panel);
    QWidget* caption = panel->findChild<QLabel*>();
    page->ensureWidgetVisible(caption);
    QCOMPARE(wheelStep(page, caption, -120), 30);
    QCOMPARE(wheelStep(page, caption, 120), -30);
    QCOMPARE(wheelStep(page, panel, -240), 60);
    TCheckListView* view = list(editor, section);
    page->ensureWidgetVisible(view);
    QCOMPARE(wheelStep(page, view->viewport(), -120), 0);
}

inline QString value(const QString& file, const QString& section, const QString& key)
{
    TConfigFile ini(file, TStoreContext().Mode(false));
    ini.SetAutoSave(false);
    return ini.ReadString(section, key, QStringLiteral("<none>"));
}

// The editor has one page of sections, and it takes up most of the window (a second page made
// outside the layout would leave the visible one empty).
inline bool PageFillsEditor(QWidget* editor)
{
    const QList<TEditorPage*> pages = editor->findChildren<TEditorPage*>();
    return pages.size() == 1 && pages.first()->isVisible() && pages.first()->height() > editor->height() / 2
           && pages.first()->Content()->isAncestorOf(editor->findChild<TCheckListView*>(QStringLiteral("ListViewTOM")));
}

// The keys of `section` in the order they stand in the file.
inline QStringList keysOf(const QString& path, const QString& section, bool encrypted = false)
{
    TConfigFile file(path, TStoreContext().Mode(encrypted));
    file.SetAutoSave(false);
    QStringList keys;
    bool inside = false;
    for (const QString& line : file.Items()) {
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (inside && line.contains(QLatin1Char('=')))
            keys.append(line.section(QLatin1Char('='), 0, 0));
    }
    return keys;
}

// Whether the session's news of a new TOM attachment of `kind` reach the editor's TOM list, as
// they do while the editor is open; the probe row is taken out again.
inline bool takesTomNews(TSession& session, QWidget* editor, TTomKind kind)
{
    TCheckListView* toms = list(editor, QStringLiteral("TOM"));
    const int before = toms->topLevelItemCount();
    emit session.tomsChanged(kind, QStringLiteral("Sonde"), skNew);
    QTreeWidgetItem* probe = row(toms, TomFiles::Caption(kind, QStringLiteral("Sonde")));
    const bool reached = probe != nullptr && toms->topLevelItemCount() == before + 1;
    delete probe;
    return reached;
}

} // namespace EditorTest
