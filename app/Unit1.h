#pragma once

// The main window: four tabs (test, settings, online sources, about), the
// start-up work that reads "mopik.ini" and lists the dictionaries, and the
// close that writes the settings back.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include "vImprovedComps.h"
#include "getnovaverze.h"
#include "slovnik.h"

#include <memory>
#include <optional>

class TMemIniFile;
class TLangManClient;
class TLangFlagsCombo;

// The application's state record.
struct tglobal
{
    QString cdir;         // the dictionary folder, ending with "/"
    QString cfile;        // the chosen dictionary's file name, as the combo box shows it
    qint32 o = 0;         // field of a line that the test shows
    qint32 p = 1;         // field that the test expects
    qint32 cislozaznamu = 0; // 0-based index of the current line of the running test
};

extern tglobal glob;

// The save dialog of the error test: its settings live with the window,
// the dialog itself is run through the platform seam.
struct TSaveDialog
{
    QString InitialDir;
    QString DefaultExt = QStringLiteral("txt");
    QString FileName;
    bool Execute(QWidget *parent);
};

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The maker's web page: the window's caption and the link label.
    static const QString webAdresa;

    // Controls, named as the window's design names them.
    QTabWidget *pc1 = nullptr;
    QProgressBar *pb1 = nullptr;

    QWidget *testts = nullptr;
    QSplitter *Splitter1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *cfilel = nullptr;
    QComboBox *filescb = nullptr;
    QMenu *slovnikpopup = nullptr;
    QAction *upravitslovnk1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *vyrazl = nullptr;
    QPushButton *startb = nullptr;
    QLabel *originall = nullptr;
    QLabel *prekladle_EditLabel = nullptr;
    QLineEdit *prekladle = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *hodnocenipanel = nullptr;
    QLabel *pozicel = nullptr;
    QLabel *pocetchyb = nullptr;
    QLabel *celkeml = nullptr;
    QLabel *hodnocenil = nullptr;
    QLabel *pozicehl = nullptr;
    QLabel *pocetchybhl = nullptr;
    QLabel *celkemhl = nullptr;
    QLabel *hodnocenihl = nullptr;
    QSplitter *Splitter2 = nullptr;
    QStatusBar *sb1 = nullptr;
    QStatusBar *sb2 = nullptr;

    QWidget *nstavenits = nullptr;
    QCheckBox *prohoditchb = nullptr;
    QCheckBox *nahodnechb = nullptr;
    QCheckBox *testzchybchb = nullptr;
    QCheckBox *chybynakonecchb = nullptr;
    QCheckBox *poznavackachb = nullptr;
    QLabel *langl = nullptr;
    TLangFlagsCombo *LangFlagsCombo1 = nullptr;

    QWidget *onlinetestyts = nullptr;
    QPlainTextEdit *zdrojememo = nullptr;
    QTreeWidget *tv1 = nullptr;
    QMenu *tvpopup = nullptr;
    QAction *instalovatmi = nullptr;
    TvStatusBar *zdrojesb = nullptr;

    QWidget *oprogramuts = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *verzel = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *dostupnaverzel = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *webl = nullptr;
    QPlainTextEdit *popism = nullptr;
    QPushButton *aktualizovatb = nullptr;

    TSaveDialog sd1;
    TLangManClient *LangManClient1 = nullptr;

    // The settings document, open from the start-up work to the close.
    std::unique_ptr<TMemIniFile> ini;

    // The dictionary list.
    void nactisoubory(const QString &slozka);
    void upravitslovnik();

    // Handlers.
    void FormCreate();
    void FormClose();
    void filescbCloseUp();
    void filescbExit();
    void filescbEnter();
    void filescbDblClick();
    void upravitslovnk1Click();
    void weblMouseUp();

    // The test.
    void startbClick();
    void prekladleKeyUp(int key);
    void prohoditchbMouseUp();
    void testtsShow();
    void zobrazhodnoceni(int pozice, int pocetchyb, int celkem, int hodnoceni);
    bool testbezi() const { return m_bezi; }

    // The lines of the running test, the wrongly answered lines and the
    // current line split into its fields.
    std::optional<slovnik::Radky> radky;
    std::optional<QStringList> chyby;
    QStringList polozka;

    // Online tests.
    void onlinetestytsShow();
    void tvpopupPopup();
    void instalovatmiClick();
    // Downloads the test's archive and unpacks it into the program folder;
    // true when the test's dictionary is there afterwards.
    bool instalujtest(const QString &nazevtestu);
    void prubehstahovani(qint64 hotovo, qint64 celkem);
    // Replaces the tree's nodes with the catalogue file's; throws Chyba for a
    // catalogue that is no text or holds a line at an invalid level.
    void nactikatalog(const QString &soubor);
    // The selected node of the catalogue, if any.
    QTreeWidgetItem *vybranyuzel() const;

    // Version check and self-update.
    void spustkontroluverze();
    void oprogramutsShow();
    // Asks the maker's server what it offers; uses nothing of the window, so
    // any thread may call it.
    static Tnovaverze novaverze();
    void aktualizovatbClick();
    static void odeslatlog(const QString &klic);
    // The check started last.
    QPointer<Tgetnovaverze> vlakno;
    // Set by the updater copy once it has put itself in place of the
    // program: the application then ends without running its window.
    bool ukoncit = false;
    // The first start-up step when the program runs as the updater copy;
    // false when the start-up work must end here.
    bool dokoncitaktualizaci();
    // Deletes a leftover updater copy and the temporary files an
    // interrupted update leaves.
    void smazkopii();

Q_SIGNALS:
    // The window has closed: the application ends.
    void zavreno();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void vytvorovladaciprvky();
    void vytvortest();
    void vytvornastaveni();
    void vytvoronline();
    void vytvoroprogramu();
    void vyberslovnik(const QString &nazev);
    QString cestaslovniku() const;
    void spusttest();
    void zastavtest();
    void ukazradek();
    void skryjobrazek();
    void zpetnavazba(const QString &soubor);
    void vymazzpetnouvazbu();
    void nabidnitestzchyb();

    // Keys pressed while the answer field had the focus, not yet released.
    QSet<int> m_stisknuto;
    bool m_closed = false;
    bool m_bezi = false;
    int m_pocetchyb = 0;
};

extern TForm1 *Form1;

// The text of the message lexicon's item n in the current language.
QString lexikon(int n);
