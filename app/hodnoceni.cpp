#include "hodnoceni.h"

#include "slovnik.h"
#include "trim.h"

#include <cmath>

namespace hodnoceni {

int hodnoceni(int pocetchyb, int pocetradku)
{
    if (pocetradku <= 0)
        return 100;
    // The steps and their order matter: with more errors than lines the
    // extended-precision result of q * 100 decides which way a half goes.
    const long double q = static_cast<long double>(pocetchyb) / static_cast<long double>(pocetradku);
    const long double r = 100.0L - q * 100.0L;
    return static_cast<int>(std::nearbyintl(r));
}

bool spravnaodpoved(const QString &odpoved, const QString &ocekavano)
{
    return platform::Trim(odpoved) == ocekavano;
}

} // namespace hodnoceni
