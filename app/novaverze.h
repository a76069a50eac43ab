#pragma once

// What the maker's server offers: the version information, read from the
// XML answer of "mopik.php", and the rules of how the about tab shows it.

#include <QByteArray>
#include <QString>

struct Tnovaverze
{
    QString verzemopik; // the offered version text
    QString soubory; // the files an update downloads, separated by ";"
    QString popis; // the description, or why the request failed
    // The request or the reading of its answer failed: `popis` tells why,
    // and nothing is offered whatever fields were read before the failure.
    bool selhalo = false;
};

// Reads the answer document: the root's children `verzemopik`, `popis` and
// `soubory`, by name and in any order. A missing child leaves its field
// empty; a document that is not well-formed XML gives only `popis`, the
// reader's message. An element that holds elements instead of plain text
// stops the reading there: `popis` becomes the message. Both failures set
// `selhalo`.
Tnovaverze ctinovaverzi(const QByteArray &xml);

// The offered version counts as an update whenever its text differs from the
// running version's text in any way: versions have no order.
bool jinaverze(const QString &bezici, const QString &nabizena);

// What the about tab (and, while it is active, the test tab) shows once a
// check has finished. A failed check offers nothing: it shows why it failed,
// announces no update and hides the update button.
struct Zobrazeniverze
{
    QString verzel;
    QString dostupnaverzel;
    QString popism;
    bool aktualizovatb = false;
    bool stavovelisty = false; // whether sb1 and sb2 are written at all
    QString sb1;
    QString sb2;
};

// The lexicon's texts that the display needs, in the current language.
struct Textyverze
{
    QString existujiaktualizace; // an update exists
    QString aktualniverze; // you are up to date
    QString kontrolaselhala; // the check failed
};

Zobrazeniverze zobrazeniverze(
    const QString &bezici, const Tnovaverze &nova, bool testAktivni, const Textyverze &texty);
