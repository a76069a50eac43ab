#include "novaverze.h"

#include <QCoreApplication>
#include <QDomDocument>

Tnovaverze ctinovaverzi(const QByteArray &xml)
{
    Tnovaverze nova;
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The reader finds the encoding itself, from a byte-order mark or the
    // XML declaration.
    if (!document.setContent(xml, &message, &line, &column)) {
        nova.popis = QCoreApplication::translate("novaverze", "%1 (line %2, column %3)")
                         .arg(message)
                         .arg(line)
                         .arg(column);
        nova.selhalo = true;
        return nova;
    }
    const QDomElement root = document.documentElement();
    if (root.isNull())
        return nova;
    // Each element holds plain text. One that holds elements ends the reading
    // like any other failure: its message becomes the description, and the
    // fields read before it keep their values.
    const auto read = [&root, &nova](const QString &name, QString &field) {
        const QDomElement child = root.firstChildElement(name);
        if (child.isNull())
            return true;
        if (!child.firstChildElement().isNull()) {
            nova.popis = QCoreApplication::translate(
                "novaverze", "The element \"%1\" holds more than text.")
                             .arg(name);
            nova.selhalo = true;
            return false;
        }
        field = child.text();
        return true;
    };
    if (read(QStringLiteral("verzemopik"), nova.verzemopik)
        && read(QStringLiteral("popis"), nova.popis))
        read(QStringLiteral("soubory"), nova.soubory);
    return nova;
}

bool jinaverze(const QString &bezici, const QString &nabizena)
{
    return bezici != nabizena;
}

Zobrazeniverze zobrazeniverze(
    const QString &bezici, const Tnovaverze &nova, bool testAktivni, const Textyverze &texty)
{
    Zobrazeniverze z;
    z.verzel = bezici;
    z.dostupnaverzel = bezici;
    if (nova.selhalo) {
        // Nothing is known to be offered: the available version stays empty,
        // the test tab's first bar says that the check failed, and the memo
        // and the second bar tell why.
        z.dostupnaverzel.clear();
        z.popism = nova.popis;
        z.stavovelisty = testAktivni;
        if (testAktivni) {
            z.sb1 = texty.kontrolaselhala;
            z.sb2 = nova.popis;
        }
        return z;
    }
    if (!jinaverze(bezici, nova.verzemopik)) {
        z.popism = texty.aktualniverze;
        return z;
    }
    z.stavovelisty = testAktivni;
    if (testAktivni) {
        z.sb1 = texty.existujiaktualizace + QStringLiteral(", ") + bezici + QStringLiteral(" --> ")
            + nova.verzemopik;
        z.sb2 = nova.popis;
    }
    z.popism = nova.popis;
    z.dostupnaverzel = nova.verzemopik;
    z.aktualizovatb = true;
    return z;
}
