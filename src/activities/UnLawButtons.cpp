/*
 * Creates the buttons that lead to law texts. Addresses are put together by LawLinks when a button
 * is built, and a click only hands the finished address to the caller's `open` function. Gdpr goes
 * through Make, while MakeArt6Menu wires a split button and its menu entries itself.
 */
#include "activities/UnLawButtons.h"

#include "activities/LawLinks.h"
#include "ui/Guard.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace LawButtons {

QPushButton* Make(const QString& name, const QString& caption, const QString& url, const TOpenUrl& open,
                  QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("btn") + name);
    // In a dialog a push button is otherwise an automatic default, and the Enter key could open
    // the browser.
    button->setAutoDefault(false);
    // `open` and `url` are captured by value because the references are gone by the time of the
    // click. The button is also the receiver, so the connection ends with it.
    QObject::connect(button, &QPushButton::clicked, button, ui::Guarded(button, [open, url] { open(url); }));
    return button;
}

QPushButton* Gdpr(const QString& name, const QString& caption, const QString& path, const TOpenUrl& open,
                  QWidget* parent)
{
    return Make(name, caption, LawLinks::Gdpr(path), open, parent);
}

// The button face opens Art. 6 directly and the arrow beside it opens the menu. The same page is
// also the first menu entry.
QToolButton* MakeArt6Menu(const QString& name, const TOpenUrl& open, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btn") + name);
    button->setText(QStringLiteral("Art. 6"));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    const QString art6 = LawLinks::Gdpr(QStringLiteral("/art-6-dsgvo/"));
    QObject::connect(button, &QToolButton::clicked, button, ui::Guarded(button, [open, art6] { open(art6); }));

    // The button is the parent and deletes the menu; setMenu alone would not take ownership.
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("pm") + name);
    // A disabled entry serves as a heading: it shows its text but cannot be triggered.
    const auto heading = [menu](const QString& text) { menu->addAction(text)->setEnabled(false); };
    // Holds its own copy of `open`, and so does the connected function, since the entries are used
    // long after this function has returned.
    const auto item = [menu, open](const QString& text, const QString& url) {
        QObject::connect(menu->addAction(text), &QAction::triggered, menu,
                         ui::Guarded(menu, [open, url] { open(url); }));
    };
    // Captures `item` by reference, so it may be used only inside this function and must not be
    // stored in a connection.
    const auto gdpr = [&item](const QString& text, const char* path) {
        item(text, LawLinks::Gdpr(QLatin1String(path)));
    };

    heading(QStringLiteral("Datenschutz-Grundverordnung (DSGVO)"));
    gdpr(QStringLiteral("Art. 6    Rechtmäßigkeit der Verarbeitung"), "/art-6-dsgvo/");
    gdpr(QStringLiteral("Art. 85  Meinungsäußerung und Informationsfreiheit"), "/art-85-dsgvo/");
    gdpr(QStringLiteral("Art. 86  Zugang zu amtlichen Dokumenten"), "/art-86-dsgvo/");
    gdpr(QStringLiteral("Art. 88  Beschäftigungsverhältnisse"), "/art-88-dsgvo/");
    gdpr(QStringLiteral("Art. 89  Wissenschaft, Forschung und Statistik"), "/art-89-dsgvo/");
    menu->addSeparator();
    // The BDSG pages also go through LawLinks::Gdpr; only the start of their path differs.
    heading(QStringLiteral("Bundesdatenschutzgesetz (BDSG)"));
    gdpr(QStringLiteral("§3 BDSG    Öffentliche Stellen"), "/bdsg/3-bdsg/");
    gdpr(QStringLiteral("§4 BDSG    Videoüberwachung"), "/bdsg/4-bdsg/");
    gdpr(QStringLiteral("§23 BDSG  Auftragserfüllung durch öffentliche Stellen"), "/bdsg/23-bdsg/");
    gdpr(QStringLiteral("§24 BDSG  Nichtöffentliche Stellen"), "/bdsg/24-bdsg/");
    gdpr(QStringLiteral("§25 BDSG  Datenübermittlungen öffentliche Stellen"), "/bdsg/25-bdsg/");
    gdpr(QStringLiteral("§26 BDSG  Beschäftigungsverhältnisse"), "/bdsg/26-bdsg/");
    gdpr(QStringLiteral("§27 BDSG  Wissenschaft, Forschung und Statistik"), "/bdsg/27-bdsg/");
    gdpr(QStringLiteral("§31 BDSG  Scoring und Bonitätsauskünfte"), "/bdsg/31-bdsg/");
    gdpr(QStringLiteral("§70 BDSG  Verzeichnis von Verarbeitungstätigkeiten"), "/bdsg/70-bdsg/");
    menu->addSeparator();
    heading(QStringLiteral("Grundgesetz für die Bundesrepublik Deutschland (GG)"));
    // This text is on a different site from the other entries, so its address is built with
    // LawLinks::Url and not through `gdpr`.
    item(QStringLiteral("Art. 31  Bundesrecht bricht Landesrecht"),
         LawLinks::Url(LawLinks::TSite::FederalLaw, QStringLiteral("/gg/art_31.html")));
    menu->addSeparator();
    heading(QStringLiteral("Weitere Rechtsnormen"));
    gdpr(QStringLiteral("Telekommunikation-Telemedien-Datenschutz-Gesetz (TTDSG)"), "/ttdsg/");
    gdpr(QStringLiteral("Landesdatenschutzgesetze Deutschland"), "/ldsg/");
    button->setMenu(menu);
    return button;
}

} // namespace LawButtons
