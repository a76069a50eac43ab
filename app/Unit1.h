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
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include "vImprovedComps.h"
#include "getnovaverze.h"
#include "slovnik.h"

#include <array>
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

    // The controls, named as the window's design names them. The window alone
    // changes them; others may read and drive them as a user would.
    QTabWidget *pc1() const { return m_pc1; }
    QProgressBar *pb1() const { return m_pb1; }

    QWidget *testts() const { return m_testts; }
    QSplitter *Splitter1() const { return m_Splitter1; }
    QFrame *Panel1() const { return m_Panel1; }
    QLabel *cfilel() const { return m_cfilel; }
    QComboBox *filescb() const { return m_filescb; }
    QMenu *slovnikpopup() const { return m_slovnikpopup; }
    QAction *upravitslovnk1() const { return m_upravitslovnk1; }
    QFrame *Panel2() const { return m_Panel2; }
    QLabel *vyrazl() const { return m_vyrazl; }
    QPushButton *startb() const { return m_startb; }
    QLabel *originall() const { return m_originall; }
    QLabel *prekladle_EditLabel() const { return m_prekladle_EditLabel; }
    QLineEdit *prekladle() const { return m_prekladle; }
    QLabel *Image1() const { return m_Image1; }
    QFrame *hodnocenipanel() const { return m_hodnocenipanel; }
    QLabel *pozicel() const { return m_pozicel; }
    QLabel *pocetchyb() const { return m_pocetchyb; }
    QLabel *celkeml() const { return m_celkeml; }
    QLabel *hodnocenil() const { return m_hodnocenil; }
    QLabel *pozicehl() const { return m_pozicehl; }
    QLabel *pocetchybhl() const { return m_pocetchybhl; }
    QLabel *celkemhl() const { return m_celkemhl; }
    QLabel *hodnocenihl() const { return m_hodnocenihl; }
    QSplitter *Splitter2() const { return m_Splitter2; }
    QStatusBar *sb1() const { return m_sb1; }
    QStatusBar *sb2() const { return m_sb2; }

    QWidget *nstavenits() const { return m_nstavenits; }
    QCheckBox *prohoditchb() const { return m_prohoditchb; }
    QCheckBox *nahodnechb() const { return m_nahodnechb; }
    QCheckBox *testzchybchb() const { return m_testzchybchb; }
    QCheckBox *chybynakonecchb() const { return m_chybynakonecchb; }
    QCheckBox *poznavackachb() const { return m_poznavackachb; }
    QLabel *langl() const { return m_langl; }
    TLangFlagsCombo *LangFlagsCombo1() const { return m_LangFlagsCombo1; }

    QWidget *onlinetestyts() const { return m_onlinetestyts; }
    QPlainTextEdit *zdrojememo() const { return m_zdrojememo; }
    QTreeWidget *tv1() const { return m_tv1; }
    QMenu *tvpopup() const { return m_tvpopup; }
    QAction *instalovatmi() const { return m_instalovatmi; }
    TvStatusBar *zdrojesb() const { return m_zdrojesb; }

    QWidget *oprogramuts() const { return m_oprogramuts; }
    QLabel *Label1() const { return m_Label1; }
    QLabel *verzel() const { return m_verzel; }
    QLabel *Label2() const { return m_Label2; }
    QLabel *dostupnaverzel() const { return m_dostupnaverzel; }
    QLabel *Label4() const { return m_Label4; }
    QLabel *webl() const { return m_webl; }
    QPlainTextEdit *popism() const { return m_popism; }
    QPushButton *aktualizovatb() const { return m_aktualizovatb; }

    const TSaveDialog &sd1() const { return m_sd1; }
    TLangManClient *LangManClient1() const { return m_LangManClient1; }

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
    void prekladleKeyDown(int key);
    void prohoditchbMouseUp();
    void testtsShow();
    void zobrazhodnoceni(int pozice, int pocetchyb, int celkem, int hodnoceni);
    bool testbezi() const { return m_bezi; }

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
    // The start-up check is due and waits for the window's first paint, so
    // the connection test and the thread start are not in the way of the
    // first window the learner sees.
    bool kontrolacekanavykresleni() const { return m_kontrolapovykresleni; }
    // The updater copy has put itself in place of the program: the
    // application ends without running its window.
    bool ukoncit() const { return m_ukoncit; }
    // The first start-up step when the program runs as the updater copy;
    // false when the start-up work must end here.
    bool dokoncitaktualizaci();
    // Deletes a leftover updater copy and the temporary files an
    // interrupted update leaves, once, when the start-up has made it due:
    // after the first paint, or before an update begins.
    void smazkopii();

Q_SIGNALS:
    // The window has closed: the application ends.
    void zavreno();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The first showing centres the window on the screen.
    void showEvent(QShowEvent *event) override;

private:
    // Controls.
    QTabWidget *m_pc1 = nullptr;
    QProgressBar *m_pb1 = nullptr;

    QWidget *m_testts = nullptr;
    QSplitter *m_Splitter1 = nullptr;
    QFrame *m_Panel1 = nullptr;
    QLabel *m_cfilel = nullptr;
    QComboBox *m_filescb = nullptr;
    QMenu *m_slovnikpopup = nullptr;
    QAction *m_upravitslovnk1 = nullptr;
    QFrame *m_Panel2 = nullptr;
    QLabel *m_vyrazl = nullptr;
    QPushButton *m_startb = nullptr;
    QLabel *m_originall = nullptr;
    QLabel *m_prekladle_EditLabel = nullptr;
    QLineEdit *m_prekladle = nullptr;
    QLabel *m_Image1 = nullptr;
    QFrame *m_hodnocenipanel = nullptr;
    QLabel *m_pozicel = nullptr;
    QLabel *m_pocetchyb = nullptr;
    QLabel *m_celkeml = nullptr;
    QLabel *m_hodnocenil = nullptr;
    QLabel *m_pozicehl = nullptr;
    QLabel *m_pocetchybhl = nullptr;
    QLabel *m_celkemhl = nullptr;
    QLabel *m_hodnocenihl = nullptr;
    QSplitter *m_Splitter2 = nullptr;
    QStatusBar *m_sb1 = nullptr;
    QStatusBar *m_sb2 = nullptr;

    QWidget *m_nstavenits = nullptr;
    QCheckBox *m_prohoditchb = nullptr;
    QCheckBox *m_nahodnechb = nullptr;
    QCheckBox *m_testzchybchb = nullptr;
    QCheckBox *m_chybynakonecchb = nullptr;
    QCheckBox *m_poznavackachb = nullptr;
    QLabel *m_langl = nullptr;
    TLangFlagsCombo *m_LangFlagsCombo1 = nullptr;

    QWidget *m_onlinetestyts = nullptr;
    QPlainTextEdit *m_zdrojememo = nullptr;
    QTreeWidget *m_tv1 = nullptr;
    QMenu *m_tvpopup = nullptr;
    QAction *m_instalovatmi = nullptr;
    TvStatusBar *m_zdrojesb = nullptr;

    QWidget *m_oprogramuts = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_verzel = nullptr;
    QLabel *m_Label2 = nullptr;
    QLabel *m_dostupnaverzel = nullptr;
    QLabel *m_Label4 = nullptr;
    QLabel *m_webl = nullptr;
    QPlainTextEdit *m_popism = nullptr;
    QPushButton *m_aktualizovatb = nullptr;

    TSaveDialog m_sd1;
    TLangManClient *m_LangManClient1 = nullptr;

    // The settings document, open from the start-up work to the close.
    std::unique_ptr<TMemIniFile> m_ini;
    // The lines of the running test, the wrongly answered lines and the
    // current line split into its fields.
    std::optional<slovnik::Radky> m_radky;
    std::optional<QStringList> m_chyby;
    QStringList m_polozka;
    // The check started last.
    QPointer<Tgetnovaverze> m_vlakno;
    // Set by the updater copy once it has put itself in place of the program.
    bool m_ukoncit = false;

    // Every control of the window, tab by tab.
    void vytvorovladaciprvky();
    void vytvortest();
    void vytvornastaveni();
    void vytvoronline();
    void vytvoroprogramu();
    // The option boxes in the order of the settings' options.
    std::array<QCheckBox *, 5> volbyboxes() const;
    void vyberslovnik(const QString &nazev);
    QString cestaslovniku() const;
    void spusttest();
    void zastavtest();
    void ukazradek();
    void skryjobrazek();
    void zpetnavazba(const QString &soubor);
    void vymazzpetnouvazbu();
    // Shows a finished check's answer on the about tab and, while the test
    // tab is active, in its status bars.
    void zobraznovaverzi(const Tnovaverze &nova);
    void nabidnitestzchyb();

    bool m_closed = false;
    bool m_umisteno = false;
    bool m_bezi = false;
    bool m_kontrolapovykresleni = false;
    bool m_smazatkopii = false;
    bool m_povykresleni = true;
    int m_chybtestu = 0;
};

extern TForm1 *Form1;
