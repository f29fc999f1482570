/*
 * Proposes a tax number type for a country code by searching a fixed table from top to bottom.
 */
#include "model/CrewProfileEnums.h"

#include <QLatin1StringView>

#include <array>
#include <utility>

CrewTaxIDType defaultTaxIDTypeForCountry(QStringView country)
{
    // Codes must be written in upper case, since only the input is converted. The size is fixed by
    // hand: a row too many does not compile, while a row too few leaves an empty entry at the end
    // that an empty country would match. Ireland stands above the Union block because it has its
    // own type.
    static constexpr std::array<std::pair<const char *, CrewTaxIDType>, 36> codes {{
        {"US", CrewTaxIDType::ssn},
        {"USA", CrewTaxIDType::ssn},
        {"GB", CrewTaxIDType::nin},
        {"UK", CrewTaxIDType::nin},
        {"CA", CrewTaxIDType::sin},
        {"IE", CrewTaxIDType::pps},
        {"AU", CrewTaxIDType::tfn},
        {"NZ", CrewTaxIDType::ird},
        {"BR", CrewTaxIDType::cpf},
        {"MX", CrewTaxIDType::rfc},
        // Member states of the European Union.
        {"FR", CrewTaxIDType::tin},
        {"DE", CrewTaxIDType::tin},
        {"IT", CrewTaxIDType::tin},
        {"ES", CrewTaxIDType::tin},
        {"NL", CrewTaxIDType::tin},
        {"BE", CrewTaxIDType::tin},
        {"AT", CrewTaxIDType::tin},
        {"PT", CrewTaxIDType::tin},
        {"GR", CrewTaxIDType::tin},
        {"FI", CrewTaxIDType::tin},
        {"SE", CrewTaxIDType::tin},
        {"DK", CrewTaxIDType::tin},
        {"PL", CrewTaxIDType::tin},
        {"CZ", CrewTaxIDType::tin},
        {"RO", CrewTaxIDType::tin},
        {"HU", CrewTaxIDType::tin},
        {"SK", CrewTaxIDType::tin},
        {"SI", CrewTaxIDType::tin},
        {"LU", CrewTaxIDType::tin},
        {"CY", CrewTaxIDType::tin},
        {"MT", CrewTaxIDType::tin},
        {"EE", CrewTaxIDType::tin},
        {"LV", CrewTaxIDType::tin},
        {"LT", CrewTaxIDType::tin},
        {"BG", CrewTaxIDType::tin},
        {"HR", CrewTaxIDType::tin},
    }};
    // "de" becomes "DE" and gives `tin`, while " DE" with its leading space matches no row.
    const QString upper = country.toString().toUpper();
    for (const auto &[code, type] : codes) {
        if (upper == QLatin1StringView(code))
            return type;
    }
    // Also reached by three-letter codes other than "USA", such as "DEU".
    return CrewTaxIDType::other;
}
