#pragma once

#include <QString>

#include <array>

// The twelve kinds of harm A to L that every controller activity is rated on.
namespace RiskCriteria {

inline constexpr int Count = 12;
// Sliders run from 0 to 99 and start in the middle.
inline constexpr int MinValue = 0;
inline constexpr int MaxValue = 99;
inline constexpr int StartValue = 50;

// The record's ratings, index 0 for A.
using TRatings = std::array<int, Count>;
inline TRatings StartRatings()
{
    TRatings ratings;
    ratings.fill(StartValue);
    return ratings;
}

inline QChar Letter(int index)
{
    return QChar(ushort('A' + index));
}

// "risk_sev_a" ... "risk_sev_l"
inline QString SeverityKey(int index)
{
    return QStringLiteral("risk_sev_") + QChar(ushort('a' + index));
}

// "risk_prohab_a" ... "risk_prohab_l"
inline QString LikelihoodKey(int index)
{
    return QStringLiteral("risk_prohab_") + QChar(ushort('a' + index));
}

// The captions as the editor shows them, with their blanks and line breaks.
inline QString Caption(int index)
{
    static const std::array<const char*, Count> captions = {
        "A  Diskriminierung",
        "B  Einschränkung von\n     Freiheiten",
        "C  Einschränkung von\n     Rechten",
        "D  Einschränkung\n     Zugang zu Gütern",
        "E  Erschwerung\n    Rechtsausübung",
        "F  Finanzieller Verlust",
        "G  Identitätsdiebstahl \n    oder -betrug",
        "H  Rufschädigung",
        "I  Schädigung\n   Gesundheit",
        "J  Unrechtmäßige\n    Profilerstellung",
        "K  Wirtschaftliche \n    Schäden",
        "L  Schädigung sonst.\n    legitimer Interessen",
    };
    return QString::fromUtf8(captions.at(std::size_t(index)));
}

} // namespace RiskCriteria
