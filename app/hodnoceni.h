#pragma once

// The rules of one answer and of the rating, apart from the window.

#include <QString>

namespace hodnoceni {

// The rating shown after an answer: 100 - errors / lines * 100, computed in
// extended precision in that order and rounded half to even. Not limited to
// 0..100: with more errors than lines (random order) it goes negative.
int hodnoceni(int pocetchyb, int pocetradku);

// The answer is right exactly when its trimmed text equals the expected
// field, letter case included; the expected field itself is not trimmed.
bool spravnaodpoved(const QString &odpoved, const QString &ocekavano);

} // namespace hodnoceni
