/*
 * Installs application-wide Qt settings and supplies an icon and caption helper. The proxy style
 * answers the password character itself and leaves other queries to its base style, widening group
 * box titles that come back too narrow. The pending-events hook runs the event loop from inside
 * whatever work calls it.
 */
#include "ui/Gui.h"

#include "platform/PendingEvents.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QTranslator>

// Stays outside any namespace because Q_INIT_RESOURCE declares an external function, which would
// otherwise not link.
static void initVelloxResources()
{
    Q_INIT_RESOURCE(vellox);
}

namespace {

class TVelloxStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // Password fields mask with "*", as the dialogs have always done, not with the style's dot.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_GroupBox || sub != SC_GroupBoxLabel || rect.isEmpty())
            return rect;
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (!box)
            return rect;
        // The advance of the text, not its ink, and never beyond the box.
        const int need = option->fontMetrics.horizontalAdvance(box->text) + 4;
        // right() is inclusive, hence the + 1: with right 100 and need 64, a right-to-left title
        // gets left 37, which is 64 pixels wide.
        if (rect.width() < need) {
            if (option->direction == Qt::RightToLeft)
                rect.setLeft(qMax(option->rect.left(), rect.right() - need + 1));
            else
                rect.setWidth(qMin(need, option->rect.right() - rect.left() + 1));
        }
        return rect;
    }
};

} // namespace

namespace Gui {

void InstallStyle()
{
    QApplication::setStyle(new TVelloxStyle);
}

void InstallGermanTranslation()
{
    // Static because Qt keeps only the pointer, so the translator must outlive this call.
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

void InitResources()
{
    initVelloxResources();
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const char* size : {"48", "128", "256"})
        icon.addFile(QStringLiteral(":/icons/vellox-%1.png").arg(QLatin1String(size)));
    return icon;
}

QString CaptionOf(const QString& name)
{
    QString caption = name;
    // "R&D" becomes "R&&D".
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void InstallPendingEventsHook()
{
    PendingEvents::SetHook([] {
        static QElapsedTimer since;
        // The first call finds the timer invalid and goes straight through.
        if (since.isValid() && since.elapsed() < 15)
            return;
        // Restarted before the events run, so a handler that calls the hook again within 15 ms
        // returns at once instead of nesting.
        since.start();
        QCoreApplication::processEvents();
    });
}

} // namespace Gui
