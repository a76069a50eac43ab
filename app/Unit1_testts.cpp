// The test tab: starting and stopping a test, the answers, the rating, the
// feedback animations and the offer to save the wrongly answered lines.

#include "Unit1.h"

#include "chyba.h"
#include "hodnoceni.h"
#include "imageunit.h"
#include "seams.h"
#include "slovnik.h"
#include "trim.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMovie>

namespace {

// Asks a Yes/No question under the title lexikon(2); each caller here goes on only when the answer
// is Yes.
QMessageBox::StandardButton otazka(QWidget *parent, const QString &text)
{
    return platform::messageBox(parent, QMessageBox::Question, lexikon(2), text,
                                QMessageBox::Yes | QMessageBox::No);
}

void chybovezprava(QWidget *parent, const QString &text)
{
    platform::messageBox(parent, QMessageBox::Critical, lexikon(0), text);
}

} // namespace

// Builds the dictionary path from glob.cdir and glob.cfile, so the test reads whatever file those
// globals name at the moment Start is pressed.
QString TForm1::cestaslovniku() const
{
    return slovnik::vslozce(glob.cdir, glob.cfile);
}

// Each label is resized after its text changes so a longer number is not cut off; spusttest passes
// position, 0 errors, line count and 100, and zastavtest passes four zeros.
void TForm1::zobrazhodnoceni(int pozice, int pocetchyb, int celkem, int hodnoceni)
{
    m_pozicehl->setText(QString::number(pozice));
    m_pocetchybhl->setText(QString::number(pocetchyb));
    m_celkemhl->setText(QString::number(celkem));
    m_hodnocenihl->setText(QString::number(hodnoceni));
    for (QLabel *value : { m_pozicehl, m_pocetchybhl, m_celkemhl, m_hodnocenihl })
        value->adjustSize();
}

// A missing file, or one that is not a readable animation, leaves the current picture untouched.
void TForm1::zpetnavazba(const QString &soubor)
{
    const QString path = platform::programFolder() + soubor;
    if (!QFileInfo(path).isFile())
        return;
    // A file that is no readable animation leaves the picture as it is.
    auto movie = std::make_unique<QMovie>(path);
    if (!movie->isValid() || !movie->jumpToFrame(0))
        return;
    // The old movie is deleted only after the label has switched to the new one, and only if it is
    // owned by m_Image1.
    QMovie *old = m_Image1->movie();
    movie->setParent(m_Image1);
    m_Image1->setMovie(movie.get());
    m_Image1->resize(movie->currentImage().size());
    // Ownership passes to m_Image1 through setParent, so the unique_ptr is released only after the
    // early returns can no longer happen.
    movie.release()->start();
    if (old && old->parent() == m_Image1)
        old->deleteLater();
}

void TForm1::vymazzpetnouvazbu()
{
    QMovie *old = m_Image1->movie();
    m_Image1->clear();
    if (old && old->parent() == m_Image1)
        old->deleteLater();
}

// Runs only when wrong lines were collected and the "test from errors" box is checked, then needs
// both a Yes and a confirmed save dialog.
void TForm1::nabidnitestzchyb()
{
    if (!m_chyby || m_chyby->isEmpty() || !m_testzchybchb->isChecked())
        return;
    if (otazka(this, lexikon(15)) != QMessageBox::Yes)
        return;
    if (!m_sd1.Execute(this))
        return;
    // A file that cannot be written is reported here, so the test still
    // ends or stops whole; the wrong lines go as after a cancelled dialog.
    try {
        slovnik::ulozradky(m_sd1.FileName, *m_chyby);
    } catch (const Chyba &e) {
        ukazchybu(this, e.zprava());
    }
}

// In picture mode a line needs a third field naming the picture; if that file is missing, the
// label keeps its previous text.
void TForm1::ukazradek()
{
    if (m_poznavackachb->isChecked() && m_polozka.size() > 2) {
        const QString path = slovnik::slozkaobrazku(glob.cdir, m_filescb->currentText())
            + QLatin1Char('/') + m_polozka.at(2);
        if (QFileInfo(path).isFile() && imagef) {
            // A picture that cannot be read is reported and then counts as
            // missing, so the answer that led here still completes its step.
            bool shown = false;
            obsluha(this, [&] {
                imagef->ukazobrazek(path);
                shown = true;
            });
            if (shown)
                m_originall->setText(lexikon(11));
        }
        return;
    }
    m_originall->setText(m_polozka.value(glob.o));
}

void TForm1::skryjobrazek()
{
    if (imagef && imagef->isVisible())
        imagef->hide();
}

// The same button both starts and stops, depending on m_bezi; the display is cleared in either
// case.
void TForm1::startbClick()
{
    skryjobrazek();
    m_sb1->clearMessage();
    m_sb2->clearMessage();
    m_originall->clear();
    m_prekladle->clear();
    vymazzpetnouvazbu();
    if (!m_bezi)
        spusttest();
    else
        zastavtest();
}

void TForm1::spusttest()
{
    const QString path = cestaslovniku();
    if (!QFileInfo(path).isFile()) {
        chybovezprava(this, lexikon(14) + path);
        return;
    }
    // The file is read once; the picture check works on the same reading.
    slovnik::Slovnik nacteny = slovnik::nactislovnik(path);
    // A dictionary without lines has nothing to ask: it is refused like a
    // badly formed one.
    if (nacteny.radky.isEmpty() || !nacteny.radky.spravnyformat()) {
        chybovezprava(this, path + QStringLiteral("- ") + lexikon(13));
        return;
    }
    // A failed picture check only warns, and the test still starts.
    if (m_poznavackachb->isChecked()
        && !slovnik::validnitest(glob.cdir, m_filescb->currentText(), nacteny))
        chybovezprava(this, lexikon(12));

    m_radky = std::move(nacteny.radky);
    m_chyby = QStringList();
    m_chybtestu = 0;
    m_bezi = true;
    m_startb->setText(lexikon(17));
    m_filescb->setEnabled(false);

    // Example: with 5 lines in order, the index starts at 0 and position 1 of 5 is shown at a
    // rating of 100.
    const int count = int(m_radky->size());
    if (m_nahodnechb->isChecked()) {
        platform::seams().randomize();
        glob.cislozaznamu = platform::seams().random(count);
    } else {
        glob.cislozaznamu = 0;
    }
    zobrazhodnoceni(glob.cislozaznamu + 1, 0, count, 100);
    m_polozka = slovnik::polozky(m_radky->at(glob.cislozaznamu));
    ukazradek();
    m_prekladle->setFocus();
}

void TForm1::zastavtest()
{
    // Resetting the lines first makes prekladleKeyDown ignore Enter, and the wrong lines are
    // offered for saving before m_chyby is cleared.
    m_radky.reset();
    if (m_chyby) {
        nabidnitestzchyb();
        m_chyby.reset();
    }
    m_bezi = false;
    zobrazhodnoceni(0, 0, 0, 0);
    m_startb->setText(lexikon(16));
    m_filescb->setEnabled(true);
}

void TForm1::prekladleKeyDown(int key)
{
    // Only Enter counts, and only while a test is running with lines loaded.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m_bezi || !m_radky)
        return;
    const QString odpoved = platform::Trim(m_prekladle->text());
    if (hodnoceni::spravnaodpoved(odpoved, m_polozka.value(glob.p))) {
        m_sb1->clearMessage();
        m_sb2->clearMessage();
        zpetnavazba(QStringLiteral("yes.gif"));
    } else {
        // The status bars show the line's first two fields as the correct pair and the learner's
        // answer below them.
        const QString radek = m_radky->at(glob.cislozaznamu);
        const QStringList pole = slovnik::polozky(radek);
        m_sb1->showMessage(pole.value(0) + QStringLiteral(" = ") + pole.value(1));
        m_sb2->showMessage(lexikon(18) + QLatin1Char(' ') + odpoved);
        ++m_chybtestu;
        m_pocetchybhl->setText(QString::number(m_chybtestu));
        m_pocetchybhl->adjustSize();
        m_chyby->append(radek);
        // Re-adding the line makes the list longer, which is why count is read again below and an
        // ordered test runs on past its first length.
        if (m_chybynakonecchb->isChecked())
            m_radky->pridejznovu(glob.cislozaznamu);
        zpetnavazba(QStringLiteral("no.gif"));
    }

    const int count = int(m_radky->size());
    // Example: with 3 lines, answering index 2 ends the test; if a wrong line was added back,
    // count is 4 and the test goes on. In random order the test never ends here, only through
    // Stop.
    if (glob.cislozaznamu + 1 == count && !m_nahodnechb->isChecked()) {
        m_bezi = false;
        m_startb->setText(lexikon(16));
        if (m_chybtestu > 0) {
            zpetnavazba(QStringLiteral("endno.gif"));
            nabidnitestzchyb();
            // m_radky stays loaded, but m_bezi being false already blocks further answers.
            m_chyby.reset();
        } else {
            zpetnavazba(QStringLiteral("endyes.gif"));
        }
        m_filescb->setEnabled(true);
        skryjobrazek();
    } else {
        glob.cislozaznamu
            = m_nahodnechb->isChecked() ? platform::seams().random(count) : glob.cislozaznamu + 1;
        m_polozka = slovnik::polozky(m_radky->at(glob.cislozaznamu));
        m_pozicehl->setText(QString::number(glob.cislozaznamu + 1));
        m_celkemhl->setText(QString::number(count));
        m_pozicehl->adjustSize();
        m_celkemhl->adjustSize();
        ukazradek();
        m_prekladle->clear();
        m_prekladle->setFocus();
    }
    // The rating is computed from the error count and the current line count, which may have
    // grown.
    m_hodnocenihl->setText(QString::number(hodnoceni::hodnoceni(m_chybtestu, count)));
    m_hodnocenihl->adjustSize();
}

void TForm1::prohoditchbMouseUp()
{
    // Swaps which field is the question (o) and which is the answer (p). A shown picture is not
    // replaced by text, because its label reads lexikon(11).
    glob.o = m_prohoditchb->isChecked() ? 1 : 0;
    glob.p = m_prohoditchb->isChecked() ? 0 : 1;
    if (m_bezi && m_originall->text() != lexikon(11))
        m_originall->setText(m_polozka.value(glob.o));
}

void TForm1::testtsShow()
{
    m_prekladle->setFocus();
}
