/*
 * Keeps the fixed table of report recipients and finds the mail address that belongs to a
 * recipient name. The table is built inside All on its first call, and AddressFor searches it
 * through All, so both work on the same single list.
 */
#include "reports/SupervisoryAuthorities.h"

namespace SupervisoryAuthorities {

// Initialised at program start, so initialisers of globals in other source files must not rely on
// it.
const QString AddressChars = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789-._@");

const QList<TAuthority>& All()
{
    // Built once, on the first call; the returned reference stays valid until the program exits,
    // so callers may loop over it without copying.
    static const QList<TAuthority> authorities{
        {QStringLiteral("Bundesbeauftragter für den Datenschutz"), QStringLiteral("poststelle@bfdi.bund.de")},
        {QStringLiteral("Landesbeauftragter Baden-Württemberg"), QStringLiteral("poststelle@lfdi.bwl.de")},
        {QStringLiteral("Landesbeauftragter Bayern (privater Bereich)"), QStringLiteral("poststelle@lda.bayern.de")},
        {QStringLiteral("Landesbeauftragter Bayern (öffentlicher Bereich)"),
         QStringLiteral("poststelle@datenschutz-bayern.de")},
        {QStringLiteral("Landesbeauftragter Berlin"), QStringLiteral("mailbox@datenschutz-berlin.de")},
        {QStringLiteral("Landesbeauftragter Bremen"), QStringLiteral("office@datenschutz.bremen.de")},
        {QStringLiteral("Landesbeauftragter Brandenburg"), QStringLiteral("poststelle@lda.brandenburg.de")},
        {QStringLiteral("Landesbeauftragter Hamburg"), QStringLiteral("mailbox@datenschutz.hamburg.de")},
        {QStringLiteral("Landesbeauftragter Hessen"), QStringLiteral("poststelle@datenschutz.hessen.de")},
        {QStringLiteral("Landesbeauftragter Mecklenburg-Vorpommern"), QStringLiteral("info@datenschutz-mv.de")},
        {QStringLiteral("Landesbeauftragter Niedersachsen"), QStringLiteral("poststelle@lfd.niedersachsen.de")},
        {QStringLiteral("Landesbeauftragter Nordrhein-Westfalen"), QStringLiteral("poststelle@ldi.nrw.de")},
        {QStringLiteral("Landesbeauftragter Rheinland-Pfalz"), QStringLiteral("poststelle@datenschutz.rlp.de")},
        {QStringLiteral("Landesbeauftragter Saarland"), QStringLiteral("poststelle@datenschutz.saarland.de")},
        {QStringLiteral("Landesbeauftragter Sachsen"), QStringLiteral("saechsdsb@slt.sachsen.de")},
        {QStringLiteral("Landesbeauftragter Sachsen-Anhalt"), QStringLiteral("poststelle@lfd.sachsen-anhalt.de")},
        {QStringLiteral("Landesbeauftragter Schleswig-Holstein"), QStringLiteral("mail@datenschutzzentrum.de")},
        {QStringLiteral("Landesbeauftragter Thüringen"), QStringLiteral("poststelle@datenschutz.thueringen.de")},
    };
    return authorities;
}

// Compares whole names: "landesbeauftragter berlin" finds its entry, "Berlin" alone finds none.
QString AddressFor(const QString& name, const QString& current)
{
    // Lowered once before the loop; only the table's names are lowered per step.
    const QString lower = name.toLower();
    for (const TAuthority& authority : All()) {
        if (authority.Name.toLower() == lower)
            return authority.Mail;
    }
    // Handing back the caller's own address means an unknown name never wipes what was typed.
    return current;
}

} // namespace SupervisoryAuthorities
