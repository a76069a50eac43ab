// The main window's version check and self-update: the check at start-up and
// on the about tab, the update button, the log post, and the updater copy's
// work at start-up.

#include "Unit1.h"

#include "aktualizace.h"
#include "chyba.h"
#include "fce_import_mo.h"
#include "httpclient.h"
#include "seams.h"
#include "serverurl.h"
#include "zipextract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// The program file's path as the system lists running programs, so the
// updater finds the old program among them.
QString programnicesta()
{
    const QString folder = QDir(platform::programFolder()).canonicalPath();
    return (folder.isEmpty() ? QDir::cleanPath(platform::programFolder()) : folder)
        + QLatin1Char('/') + aktualizace::program;
}

} // namespace

void TForm1::spustkontroluverze()
{
    if (!jeinternet())
        return;
    auto *kontrola = new Tgetnovaverze(&TForm1::novaverze, this);
    m_vlakno = kontrola;
    kontrola->predavej([this](const Tnovaverze &nova) { zobraznovaverzi(nova); });
    // A finished check is released; one still running when the window goes
    // is stopped by the window.
    connect(kontrola, &QThread::finished, kontrola, &QObject::deleteLater);
    kontrola->start(QThread::LowPriority);
}

void TForm1::oprogramutsShow()
{
    spustkontroluverze();
}

void TForm1::zobraznovaverzi(const Tnovaverze &nova)
{
    const Zobrazeniverze z = zobrazeniverze(verzesouboru(platform::programFile()), nova,
        m_pc1->currentWidget() == m_testts, { lexikon(19), lexikon(20), lexikon(4) });
    m_verzel->setText(z.verzel);
    m_dostupnaverzel->setText(z.dostupnaverzel);
    if (z.stavovelisty) {
        m_sb1->showMessage(z.sb1);
        m_sb2->showMessage(z.sb2);
    }
    m_popism->setPlainText(z.popism);
    m_aktualizovatb->setVisible(z.aktualizovatb);
}

Tnovaverze TForm1::novaverze()
{
    if (!jeinternet())
        return {};
    platform::HttpClient client;
    QByteArray odpoved;
    if (!client.get(makerUrl(QStringLiteral("mopik.php")), &odpoved,
            { { "Accept", "*/*" }, { "Content-Type", "text/xml" } })) {
        Tnovaverze nova;
        nova.popis = client.lastError();
        nova.selhalo = true;
        return nova;
    }
    return ctinovaverzi(odpoved);
}

void TForm1::odeslatlog(const QString &klic)
{
    // The post only tells the maker who updates; its answer and any failure
    // are of no concern to the user.
    platform::HttpClient client;
    client.postForm(makerUrl(QStringLiteral("logmopik.php")),
        { { QStringLiteral("klic"), klic },
            { QStringLiteral("verze"), verzesouboru(platform::programFile()) } });
}

void TForm1::aktualizovatbClick()
{
    if (platform::messageBox(this, QMessageBox::Question, lexikon(2), lexikon(10),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!jeinternet()) {
        platform::messageBox(this, QMessageBox::Critical, lexikon(0), lexikon(9));
        return;
    }
    const Tnovaverze nova = novaverze();
    odeslatlog(QStringLiteral("free"));
    // A failed request offers nothing to install; the memo tells why.
    if (nova.selhalo) {
        m_popism->setPlainText(nova.popis);
        return;
    }
    if (!jinaverze(verzesouboru(platform::programFile()), nova.verzemopik))
        return;
    // The leftovers of an earlier update go before this one writes its
    // files, not in the middle of it.
    smazkopii();

    // Every downloaded file must carry the maker's signature; one that does
    // not, or whose name would land outside the program folder, is skipped
    // like a file the server does not have.
    const QByteArray klic = aktualizace::verejnyklic(m_ini.get());
    const QString slozka = platform::programFolder();
    for (const QString &soubor : aktualizace::seznamsouboru(nova.soubory)) {
        const QString cil = aktualizace::cilsouboru(slozka, soubor);
        if (!cil.isEmpty() && aktualizace::stahniovereny(soubor, cil, nova.verzemopik, klic))
            m_popism->appendPlainText(QStringLiteral("aktualizován soubor ") + soubor);
    }
    const QString kopie = slozka + aktualizace::kopie;
    if (!aktualizace::stahniovereny(
            aktualizace::kopieNaServeru, kopie, nova.verzemopik, klic, true)) {
        // Without a checked copy of the new program the update cannot go on.
        m_popism->appendPlainText(lexikon(3));
        return;
    }
    m_popism->appendPlainText(lexikon(8));
    spust(kopie, QString(), QString());
    close();
}

bool TForm1::dokoncitaktualizaci()
{
    const QString spusteny = platform::programFile();
    if (!aktualizace::jekopie(spusteny))
        return true;
    // Only the program this copy replaces is ended, not every program of
    // that name that may run on the machine.
    const QString program = programnicesta();
    if (procesbezi(program)) {
        ukoncitproces(program);
        // Give the system a moment to let go of the ended program.
        QThread::msleep(1000);
    }
    try {
        kopirujsoubor(spusteny, platform::programFolder() + aktualizace::program);
    } catch (const std::exception &e) {
        platform::messageBox(
            this, QMessageBox::Critical, QStringLiteral("chyba"), QString::fromLocal8Bit(e.what()));
        return false;
    }
    spust(platform::programFolder() + aktualizace::program, QString(), QString());
    m_ukoncit = true;
    return true;
}

void TForm1::smazkopii()
{
    if (!m_smazatkopii)
        return;
    m_smazatkopii = false;
    // An installation of a test cut off (a killed program) leaves its
    // staging folder of partial files.
    platform::removeStaleStaging(platform::programFolder());
    const QString kopie = platform::programFolder() + aktualizace::kopie;
    // The updater copy that runs now is no leftover (and the system would
    // not let it go while it runs).
    if (QFileInfo(kopie) == QFileInfo(platform::programFile()))
        return;
    if (QFileInfo::exists(kopie))
        QFile::remove(kopie);
    // An update ended half-way (a killed updater copy, a download cut off)
    // leaves its temporary copies of the program, megabytes each.
    const QDir slozka(platform::programFolder());
    for (const QString &nazev : slozka.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (aktualizace::zbytekaktualizace(nazev))
            QFile::remove(slozka.filePath(nazev));
    }
}
