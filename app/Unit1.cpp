#include "Unit1.h"

#include "chyba.h"
#include "designedlexicon.h"
#include "dmunit.h"
#include "langflagscombo.h"
#include "langmanclient.h"
#include "langmanengine.h"
#include "memini.h"
#include "nastaveni.h"
#include "placement.h"
#include "seams.h"
#include "serverurl.h"
#include "slovnik.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>

tglobal glob;
TForm1 *Form1 = nullptr;

const QString TForm1::webAdresa = QStringLiteral("https://mopik.example.org");

bool TSaveDialog::Execute(QWidget *parent)
{
    const QString chosen = platform::seams().saveFileName(
        parent, QString(), InitialDir, QStringLiteral("*.%1").arg(DefaultExt), DefaultExt);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    vytvorovladaciprvky();
    obsluha(this, [this] { FormCreate(); });
    // The localisation client takes over after the window exists, so it
    // records the design texts before any language is applied.
    m_LangManClient1 = new TLangManClient(dm->LangManEngine1, this);
    m_LangManClient1->setObjectName(QStringLiteral("LangManClient1"));
    m_LangManClient1->Initialize();
    // The start button's caption comes from the lexicon while the program
    // runs, so a new language reaches it here rather than through the client.
    connect(dm->LangManEngine1, &TLangManEngine::languageChanged, this,
        [this] { m_startb->setText(lexikon(m_bezi ? 17 : 16)); });
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_umisteno)
        return;
    m_umisteno = true;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        platform::placeCentred(this, screen->availableGeometry());
}

TForm1::~TForm1()
{
    // A check still under way must not outlive the window it reports to.
    for (Tgetnovaverze *kontrola : findChildren<Tgetnovaverze *>(Qt::FindDirectChildrenOnly))
        kontrola->zastav();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    // A failed updater copy leaves the window without its settings: the
    // close then writes nothing.
    if (!dokoncitaktualizaci())
        return;
    // The leftovers of an update go once the window has been painted
    // (paintEvent): the first window does not wait for the folder's listing.
    m_smazatkopii = true;

    const QString programFolder = platform::programFolder();
    m_ini = std::make_unique<TMemIniFile>(programFolder + nastaveni::soubor);
    // The check needs the maker's server, which the settings may name; the
    // key is only read, never written.
    if (m_ini->ValueExists(nastaveni::serverSekce, nastaveni::serverUrl))
        setMakerBaseUrl(
            m_ini->ReadString(nastaveni::serverSekce, nastaveni::serverUrl, QString()));
    // The check starts once the window has been painted (paintEvent).
    m_kontrolapovykresleni = true;

    // An unreadable settings file is reported and left alone: the defaults
    // serve this run and the close does not write over the file.
    if (m_ini->loadError())
        ukazchybu(this, m_ini->errorString() + QLatin1Char('\n') + lexikon(6));

    glob.cdir = m_ini->ReadString(nastaveni::sekce, nastaveni::cdir, programFolder);
    glob.cfile = m_ini->ReadString(nastaveni::sekce, nastaveni::cfile, QString());
    m_sd1.InitialDir = glob.cdir;

    const auto boxes = volbyboxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto &volba = nastaveni::volby[i];
        boxes[i]->setChecked(
            m_ini->ReadBool(nastaveni::sekce, QLatin1String(volba.klic), volba.vychozi));
    }
    glob.o = m_prohoditchb->isChecked() ? 1 : 0;
    glob.p = m_prohoditchb->isChecked() ? 0 : 1;

    if (!QFileInfo(glob.cdir).isDir())
        glob.cdir = programFolder;

    nactisoubory(glob.cdir);
    vyberslovnik(glob.cfile);

    // The test tab is on top from the start, as if the learner had chosen it.
    m_pc1->setCurrentWidget(m_testts);
    testtsShow();
}

std::array<QCheckBox *, 5> TForm1::volbyboxes() const
{
    static_assert(nastaveni::volby.size() == 5);
    return { m_prohoditchb, m_nahodnechb, m_testzchybchb, m_chybynakonecchb, m_poznavackachb };
}

void TForm1::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    // A window that goes before its first paint starts no check.
    m_kontrolapovykresleni = false;
    if (m_ini && !m_ini->loadError()) {
        m_ini->WriteString(nastaveni::sekce, nastaveni::cdir, glob.cdir);
        m_ini->WriteString(nastaveni::sekce, nastaveni::cfile, m_filescb->currentText());
        const auto boxes = volbyboxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            m_ini->WriteBool(nastaveni::sekce, QLatin1String(nastaveni::volby[i].klic),
                boxes[i]->isChecked());
        // A settings file that cannot be written is reported; the window
        // closes all the same, and the old file stays whole.
        if (!m_ini->UpdateFile())
            ukazchybu(this, m_ini->errorString());
    }
    m_ini.reset();
    // A running test is abandoned without the offer to save its errors.
    m_radky.reset();
    m_chyby.reset();
    m_bezi = false;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    obsluha(this, [this] { FormClose(); });
    event->accept();
    Q_EMIT zavreno();
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_povykresleni)
        return;
    // Queued, so that this paint reaches the screen before the leftovers of
    // an update are deleted and the connection test runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_povykresleni)
                return;
            m_povykresleni = false;
            smazkopii();
            if (!m_kontrolapovykresleni)
                return;
            m_kontrolapovykresleni = false;
            spustkontroluverze();
        },
        Qt::QueuedConnection);
}

void TForm1::nactisoubory(const QString &slozka)
{
    // The listing may fail (a vanished folder) before the combo box changes.
    const QStringList names = slovnik::seznamslovniku(slozka);
    m_filescb->clear();
    m_filescb->clearEditText();
    m_filescb->addItems(names);
    m_filescb->setCurrentIndex(-1);
    m_filescb->clearEditText();
}

void TForm1::vyberslovnik(const QString &nazev)
{
    const int index = m_filescb->findText(nazev, Qt::MatchFixedString);
    m_filescb->setCurrentIndex(index);
    if (index < 0)
        m_filescb->clearEditText();
    // The chosen dictionary is what the box shows: the listed name in its own
    // letter case, or nothing when the name is not listed, so a start never
    // looks for a file the learner cannot see.
    glob.cfile = m_filescb->currentText();
}

void TForm1::upravitslovnik()
{
    glob.cfile = m_filescb->currentText();
    const QString path = slovnik::vslozce(glob.cdir, glob.cfile);
    // A desktop without a program for text files opens nothing: the learner
    // is told, where nothing would happen otherwise.
    if (QFileInfo(path).isFile() && m_startb->text() == lexikon(16)
        && !platform::seams().shellOpen(path, glob.cdir))
        platform::messageBox(this, QMessageBox::Critical, lexikon(0), lexikon(7) + path);
    nactisoubory(glob.cdir);
    vyberslovnik(glob.cfile);
}

void TForm1::filescbCloseUp()
{
    glob.cfile = m_filescb->currentText();
}

void TForm1::filescbExit()
{
    glob.cfile = m_filescb->currentText();
}

void TForm1::filescbEnter()
{
    const QString text = m_filescb->currentText();
    nactisoubory(glob.cdir);
    m_filescb->setEditText(text);
}

void TForm1::filescbDblClick()
{
    upravitslovnik();
}

void TForm1::upravitslovnk1Click()
{
    obsluha(this, [this] { upravitslovnik(); });
}

void TForm1::weblMouseUp()
{
    platform::seams().shellOpen(webAdresa, QString());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == m_Panel2 && type == QEvent::Resize) {
        const int height
            = m_Splitter2->sizeHint().height() < 41 ? 41 : m_Splitter2->sizeHint().height();
        m_Splitter2->setGeometry(0, m_Panel2->height() - height, m_Panel2->width(), height);
    } else if (m_tv1 && watched == m_tv1->viewport()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // The popup works on the node selected before: a right click selects nothing.
        return true;
    } else if (watched == m_webl && type == QEvent::MouseButtonRelease) {
        weblMouseUp();
    } else if (m_filescb && (watched == m_filescb || watched == m_filescb->lineEdit())
        && type == QEvent::MouseButtonDblClick) {
        obsluha(this, [this] { filescbDblClick(); });
    }
    return QWidget::eventFilter(watched, event);
}
