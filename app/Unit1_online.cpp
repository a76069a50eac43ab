// The online tab: the catalogue of the maker's tests and their installation
// into the program folder.

#include "Unit1.h"

#include "chyba.h"
#include "fce_import_mo.h"
#include "httpclient.h"
#include "katalog.h"
#include "seams.h"
#include "serverurl.h"
#include "zipextract.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

const QString katalogsoubor = QStringLiteral("onlinetests.txt");

int naint(qint64 value)
{
    return int(qBound<qint64>(0, value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

void TForm1::onlinetestytsShow()
{
    m_zdrojememo->setPlainText(lexikon(32));
    m_zdrojesb->SetSimpleText(lexikon(29));
    const QString slozka = tempslozka();
    if (slozka.isEmpty()) {
        m_zdrojesb->SetSimpleText(lexikon(30));
        return;
    }
    const QString soubor = slozka + katalogsoubor;
    // Offline the copy of an earlier download stays, to be shown again.
    if (jeinternet() && QFileInfo::exists(soubor))
        QFile::remove(soubor);
    vymazcacheurl();
    if (stahnisoubor(
            makerUrl(katalogsoubor).toString(), soubor, platform::HttpClient::answerBounds))
        m_zdrojesb->SetSimpleText(
            lexikon(31) + QLatin1Char(' ') + casstavu(platform::seams().now()));
    else
        m_zdrojesb->SetSimpleText(lexikon(30));
    if (QFileInfo::exists(soubor))
        nactikatalog(soubor);
}

void TForm1::nactikatalog(const QString &soubor)
{
    QFile file(soubor);
    if (!file.open(QIODevice::ReadOnly))
        throw Chyba(QStringLiteral("%1: %2").arg(soubor, file.errorString()));
    const std::optional<QString> text = textkatalogu(file.readAll());
    if (!text)
        throw Chyba(
            QCoreApplication::translate("katalog", "%1: the catalogue is not text in its encoding.")
                .arg(soubor));
    const Katalog katalog = sestavkatalog(*text);
    m_tv1->clear();
    QList<QTreeWidgetItem *> uzly;
    uzly.reserve(katalog.uzly.size());
    for (const UzelKatalogu &uzel : katalog.uzly) {
        auto *item = uzel.rodic < 0 ? new QTreeWidgetItem(m_tv1)
                                    : new QTreeWidgetItem(uzly.at(uzel.rodic));
        item->setText(0, uzel.text);
        uzly.append(item);
    }
    if (katalog.chyba)
        throw Chyba(*katalog.chyba);
}

QTreeWidgetItem *TForm1::vybranyuzel() const
{
    QTreeWidgetItem *uzel = m_tv1->currentItem();
    return uzel && uzel->isSelected() ? uzel : nullptr;
}

void TForm1::tvpopupPopup()
{
    const QTreeWidgetItem *uzel = vybranyuzel();
    // Only a test can be installed, and only one with a name.
    const bool test = uzel && uzel->childCount() == 0 && !nazevtestu(uzel->text(0)).isEmpty();
    m_instalovatmi->setVisible(test);
    if (!test)
        return;
    const QString nazev = nazevtestu(uzel->text(0));
    m_instalovatmi->setText(
        lexikon(slovoinstalace(testnainstalovan(platform::programFolder(), nazev))));
}

void TForm1::instalovatmiClick()
{
    const QTreeWidgetItem *uzel = vybranyuzel();
    const QString nazev = uzel ? nazevtestu(uzel->text(0)) : QString();
    if (nazev.isEmpty())
        return;
    const int slovo = slovoinstalace(testnainstalovan(platform::programFolder(), nazev));
    const QString otazka = lexikon(23) + QLatin1Char(' ') + lexikon(slovo) + QLatin1Char(' ')
        + nazev + QStringLiteral(" ? ") + lexikon(24);
    if (platform::messageBox(this, QMessageBox::Question, lexikon(2), otazka,
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_zdrojesb->SetSimpleText(
        lexikon(25) + QLatin1Char(' ') + nazev + QLatin1Char(' ') + lexikon(26));
    m_zdrojesb->SetSimpleText(lexikon(instalujtest(nazev) ? 27 : 28));
}

bool TForm1::instalujtest(const QString &nazevtestu)
{
    bool nainstalovan = false;
    const int maximum = m_pb1->maximum();
    // A name that could reach another folder installs nothing.
    const QString docasna = tempslozka();
    if (platnynazevtestu(nazevtestu) && !docasna.isEmpty()) {
        try {
            const QString archiv = docasna + nazevtestu + QStringLiteral(".zip");
            const QString cesta = QStringLiteral("testy/")
                + QString::fromLatin1(QUrl::toPercentEncoding(nazevtestu)) + QStringLiteral(".zip");
            const bool stazeno = sharedHttpClient().getToFile(makerUrl(cesta), archiv,
                [this](qint64 hotovo, qint64 celkem) { prubehstahovani(hotovo, celkem); });
            if (stazeno) {
                const QString slozka = platform::programFolder();
                // A damaged or refused archive counts as a failure even when an
                // earlier installation left the dictionary in place.
                // A test may bring dictionaries and pictures, never files of
                // the program itself: an archive that would is refused whole.
                platform::ZipLimits meze;
                meze.reserved = souborprogramu;
                const bool rozbaleno = !QFileInfo::exists(archiv)
                    || platform::extractZip(archiv, slozka, nullptr, meze);
                nainstalovan
                    = rozbaleno && QFileInfo::exists(slozka + nazevtestu + QStringLiteral(".txt"));
            }
            // Installed or refused, the archive has served; only the
            // catalogue stays for an offline start.
            QFile::remove(archiv);
        } catch (const std::exception &) {
            nainstalovan = false;
        }
    }
    // An archive sent without its length leaves the bar busy (maximum 0):
    // the bar gets back the maximum it had, so it rests empty however the
    // download ended.
    if (m_pb1->maximum() == 0)
        m_pb1->setMaximum(maximum);
    m_pb1->setValue(0);
    return nainstalovan;
}

void TForm1::prubehstahovani(qint64 hotovo, qint64 celkem)
{
    m_pb1->setMaximum(naint(celkem));
    m_pb1->setValue(naint(hotovo));
    // The window is blocked while it downloads; drawing it now shows the bar
    // and the status line.
    repaint();
}
