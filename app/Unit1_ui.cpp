// The main window's controls: names, texts, places, sizes and fonts.

#include "Unit1.h"
#include "autosize.h"
#include "checkbox.h"
#include "chyba.h"
#include "combobox.h"
#include "dmunit.h"
#include "heldkeys.h"
#include "langflagscombo.h"
#include "langmanclient.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <type_traits>

namespace {

QFont tahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

// Gold and red texts keep their colour under the window style: the style
// sheet names the object, so it outranks the style's text colour. A widget
// with a sheet of its own takes its font from the sheet, so the font goes
// there too.
void barva(QWidget *widget, const char *color, const QString &extra = QString())
{
    const QFont font = widget->font();
    widget->setStyleSheet(QStringLiteral("#%1 { color: %2; font-family: \"%3\"; font-size: %4px; %5 }")
                              .arg(widget->objectName(), QLatin1String(color), font.family())
                              .arg(font.pixelSize() > 0 ? font.pixelSize() : 13)
                              .arg(extra));
}

constexpr const char *gold = "#e8b923";
constexpr const char *red = "#ff3b30";

// A control writes in its parent's font unless it is given one of its own.
// Qt passes the font on by itself, except to a control made on a parent that
// a style sheet has already polished (a page of the tab widget, which the tab
// widget polishes as it takes it): such a control would write in the
// application's font, so it is given its parent's font here. (Not to every
// control: a font set on a combo box makes its drop-down list at once.)
template <typename W, typename... Args>
W *make(QWidget *parent, const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<QWidget, W>) {
        if (parent && parent->testAttribute(Qt::WA_StyleSheet) && !w->isWindow())
            w->setFont(parent->font());
    }
    return w;
}

QWidget *page(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *w = make<QWidget>(tabs, name);
    tabs->addTab(w, caption);
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = make<QLabel>(parent, name, text);
    l->move(x, y);
    platform::setAutoSize(l);
    return l;
}

// A status bar writes in the system's status font (Tahoma 8 points, 11
// pixels), not in the window's 13 pixels: so a status line with a date and
// time fits the window's width.
QFont statusFont()
{
    return tahoma(11);
}

template <typename Bar = QStatusBar>
Bar *simpleStatusBar(QWidget *parent, const char *name)
{
    auto *bar = make<Bar>(parent, name);
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(19);
    return bar;
}

} // namespace

void TForm1::vytvorovladaciprvky()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(webAdresa);
    setFont(tahoma(13));
    // A single fixed border with the system menu and the minimise button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(344, 441);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pc1 = make<QTabWidget>(this, "pc1");
    m_pb1 = make<QProgressBar>(this, "pb1");
    m_pb1->setFixedHeight(9);
    m_pb1->setTextVisible(false);
    m_pb1->setValue(0);
    layout->addWidget(m_pc1, 1);
    layout->addWidget(m_pb1);

    // In the order of the tabs, which is the order of the focus chain.
    vytvortest();
    vytvornastaveni();
    vytvoronline();
    vytvoroprogramu();

    // A tab's work runs when the learner switches to it: the tab widget's own
    // signal, not the pages' show events, which a window restored from its
    // minimised state sends again to the page on top.
    connect(m_pc1, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget *page = m_pc1->widget(index);
        if (page == m_testts)
            testtsShow();
        else if (page == m_onlinetestyts)
            obsluha(this, [this] { onlinetestytsShow(); });
        else if (page == m_oprogramuts)
            oprogramutsShow();
    });
}

void TForm1::vytvortest()
{
    m_testts = page(m_pc1, "testts", QStringLiteral("test"));
    auto *layout = new QVBoxLayout(m_testts);
    layout->setContentsMargins(0, 0, 0, 0);

    m_Splitter1 = make<QSplitter>(m_testts, "Splitter1", Qt::Vertical);
    m_Splitter1->setHandleWidth(3);
    m_Splitter1->setChildrenCollapsible(false);
    layout->addWidget(m_Splitter1);

    m_Panel1 = make<QFrame>(m_Splitter1, "Panel1");
    m_Panel1->setMinimumHeight(65);
    m_Panel1->resize(m_Panel1->width(), 65);
    m_cfilel = label(m_Panel1, "cfilel", QStringLiteral("soubor slovníku:"), 10, 3);
    auto *combo = make<platform::ComboBox>(m_Panel1, "filescb");
    m_filescb = combo;
    // Editable through a line edit of its own: QComboBox::setEditable first
    // builds the drop-down list's window (with the scroll arrows of a menu
    // style list, which an editable box never shows); the list builds it when
    // it first opens.
    auto *edit = new QLineEdit(m_filescb);
    edit->setPalette(m_filescb->palette());
    // The box's style sheet rule decides the edit's font, which is the
    // application's unless the edit is given the box's.
    edit->setFont(m_filescb->font());
    m_filescb->setLineEdit(edit);
    m_filescb->setInsertPolicy(QComboBox::NoInsert);
    m_filescb->setGeometry(10, 35, 319, m_filescb->sizeHint().height());
    m_filescb->setToolTip(QStringLiteral("vybraný slovník"));
    m_slovnikpopup = make<QMenu>(this, "slovnikpopup");
    m_upravitslovnk1
        = make<QAction>(m_slovnikpopup, "upravitslovnk1", QStringLiteral("upravit slovník"));
    m_slovnikpopup->addAction(m_upravitslovnk1);
    for (QWidget *w :
        { static_cast<QWidget *>(m_filescb), static_cast<QWidget *>(m_filescb->lineEdit()) }) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint &pos) { m_slovnikpopup->popup(w->mapToGlobal(pos)); });
        w->installEventFilter(this);
    }
    connect(combo, &platform::ComboBox::closeUp, this, &TForm1::filescbCloseUp);
    connect(combo, &platform::ComboBox::exit, this, &TForm1::filescbExit);
    connect(combo, &platform::ComboBox::enter, this,
            [this] { obsluha(this, [this] { filescbEnter(); }); });
    connect(m_upravitslovnk1, &QAction::triggered, this, &TForm1::upravitslovnk1Click);

    m_Panel2 = make<QFrame>(m_Splitter1, "Panel2");
    m_Splitter1->setStretchFactor(1, 1);
    m_Splitter1->setSizes({ 65, 300 });
    m_vyrazl = label(m_Panel2, "vyrazl", QStringLiteral("výraz:"), 10, 6);
    m_startb = make<QPushButton>(m_Panel2, "startb", QStringLiteral("start"));
    m_startb->setGeometry(229, 6, 100, 25);
    new platform::EnterClicks(m_startb);
    connect(m_startb, &QPushButton::clicked, this,
        [this] { obsluha(this, [this] { startbClick(); }); });
    m_originall = make<QLabel>(m_Panel2, "originall");
    m_originall->setGeometry(10, 36, 319, 37);
    m_originall->setWordWrap(true);
    m_originall->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_originall->setFont(tahoma(16));
    barva(m_originall, gold);
    m_prekladle_EditLabel
        = label(m_Panel2, "prekladle_EditLabel", QStringLiteral("překlad:"), 10, 0);
    m_prekladle = make<QLineEdit>(m_Panel2, "prekladle");
    m_prekladle->setGeometry(10, 96, 319, m_prekladle->sizeHint().height());
    m_prekladle_EditLabel->move(10, 96 - m_prekladle_EditLabel->height() - 3);
    m_prekladle_EditLabel->setBuddy(m_prekladle);
    // One answer for each press of Enter, however long it is held, taken
    // when the key goes down: the letters typed before it are the answer,
    // those typed after it belong to the next question.
    auto *enter = new platform::KeyPresses(m_prekladle, { Qt::Key_Return, Qt::Key_Enter });
    connect(enter, &platform::KeyPresses::pressed, this,
        [this](int key) { obsluha(this, [this, key] { prekladleKeyDown(key); }); });
    m_Image1 = make<QLabel>(m_Panel2, "Image1");
    m_Image1->move(10, 128);
    m_Image1->resize(0, 0);
    m_Image1->setAttribute(Qt::WA_TranslucentBackground);

    m_hodnocenipanel = make<QFrame>(m_Panel2, "hodnocenipanel");
    m_hodnocenipanel->setGeometry(152, 126, 177, 149);
    m_hodnocenipanel->setFrameShape(QFrame::StyledPanel);
    m_pozicel = label(m_hodnocenipanel, "pozicel", QStringLiteral("pozice:"), 10, 18);
    m_pocetchyb = label(m_hodnocenipanel, "pocetchyb", QStringLiteral("počet chyb:"), 10, 40);
    m_celkeml = label(m_hodnocenipanel, "celkeml", QStringLiteral("celkem výrazů:"), 10, 62);
    m_hodnocenil = label(m_hodnocenipanel, "hodnocenil", QStringLiteral("hodnocení [%]:"), 10, 84);
    m_pozicehl = label(m_hodnocenipanel, "pozicehl", QString(), 104, 18);
    m_pocetchybhl = label(m_hodnocenipanel, "pocetchybhl", QString(), 104, 40);
    m_pocetchybhl->setFont(tahoma(13));
    barva(m_pocetchybhl, red);
    m_celkemhl = label(m_hodnocenipanel, "celkemhl", QString(), 111, 62);
    m_hodnocenihl = label(m_hodnocenipanel, "hodnocenihl", QString(), 111, 104);
    m_hodnocenihl->setFont(tahoma(27));
    barva(m_hodnocenihl, red);
    for (QLabel *value : { m_pozicehl, m_pocetchybhl, m_celkemhl, m_hodnocenihl })
        value->setMinimumWidth(60);

    // Along the bottom of the panel: sb1, the splitter, sb2.
    m_Splitter2 = make<QSplitter>(m_Panel2, "Splitter2", Qt::Vertical);
    m_Splitter2->setHandleWidth(3);
    m_sb1 = simpleStatusBar(m_Splitter2, "sb1");
    m_sb2 = simpleStatusBar(m_Splitter2, "sb2");
    for (QStatusBar *bar : { m_sb1, m_sb2 })
        bar->setFont(statusFont());
    m_Splitter2->addWidget(m_sb1);
    m_Splitter2->addWidget(m_sb2);
    m_Panel2->installEventFilter(this);
}

void TForm1::vytvornastaveni()
{
    m_nstavenits = page(m_pc1, "nstavenits", QStringLiteral("nastavení"));
    const struct
    {
        QCheckBox **box;
        const char *name;
        const char *text;
        int top;
    } boxes[] = {
        { &m_prohoditchb, "prohoditchb", "výraz <-> překlad", 21 },
        { &m_nahodnechb, "nahodnechb", "náhodně", 44 },
        { &m_testzchybchb, "testzchybchb", "generovat test z chyb", 67 },
        { &m_chybynakonecchb, "chybynakonecchb", "chyby přidávat nakonec", 90 },
        { &m_poznavackachb, "poznavackachb", "poznávačka", 120 },
    };
    for (const auto &b : boxes) {
        *b.box = make<platform::CheckBox>(m_nstavenits, b.name, QString::fromUtf8(b.text));
        (*b.box)->move(16, b.top);
        platform::setAutoSize(*b.box);
    }
    connect(static_cast<platform::CheckBox *>(m_prohoditchb), &platform::CheckBox::mouseUp, this,
        &TForm1::prohoditchbMouseUp);
    m_langl = label(m_nstavenits, "langl", QStringLiteral("jazyk"), 16, 170);
    m_LangFlagsCombo1 = new TLangFlagsCombo(dm->LangManEngine1, m_nstavenits);
    m_LangFlagsCombo1->setObjectName(QStringLiteral("LangFlagsCombo1"));
    m_LangFlagsCombo1->setFont(m_nstavenits->font());
    m_LangFlagsCombo1->setGeometry(16, 192, 145, 25);
}

void TForm1::vytvoronline()
{
    m_onlinetestyts = page(m_pc1, "onlinetestyts", QStringLiteral("online zdroje"));
    auto *layout = new QVBoxLayout(m_onlinetestyts);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_zdrojememo = make<QPlainTextEdit>(m_onlinetestyts, "zdrojememo");
    m_zdrojememo->setFixedHeight(74);
    m_zdrojememo->setReadOnly(true);
    m_zdrojememo->setFont(tahoma(13));
    barva(m_zdrojememo, gold);
    // The help's four lines fit the memo's height only without the document's
    // default margin of 4 pixels a side.
    m_zdrojememo->document()->setDocumentMargin(1);
    m_tv1 = make<QTreeWidget>(m_onlinetestyts, "tv1");
    m_tv1->setHeaderHidden(true);
    m_tv1->setIndentation(19);
    m_tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A long entry is read by scrolling sideways, never cut short: the
    // column takes the width of the widest entry shown.
    m_tv1->header()->setStretchLastSection(false);
    m_tv1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // A right click opens the popup for the node selected before it.
    m_tv1->viewport()->installEventFilter(this);
    m_tvpopup = make<QMenu>(this, "tvpopup");
    m_instalovatmi = make<QAction>(m_tvpopup, "instalovatmi", QStringLiteral("instalovat"));
    m_tvpopup->addAction(m_instalovatmi);
    connect(m_tv1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        obsluha(this, [this] { tvpopupPopup(); });
        // The menu key asks at the middle of the current entry, which in a
        // column as wide as the longest entry can lie far beyond the tree:
        // the popup stays within the part the learner sees.
        const QRect shown = m_tv1->viewport()->rect();
        const QPoint at(qBound(shown.left(), pos.x(), shown.right()),
            qBound(shown.top(), pos.y(), shown.bottom()));
        if (m_instalovatmi->isVisible())
            m_tvpopup->popup(m_tv1->viewport()->mapToGlobal(at));
    });
    connect(m_instalovatmi, &QAction::triggered, this,
        [this] { obsluha(this, [this] { instalovatmiClick(); }); });
    m_zdrojesb = simpleStatusBar<TvStatusBar>(m_onlinetestyts, "zdrojesb");
    m_zdrojesb->setFont(statusFont());
    m_zdrojesb->SetSimplePanel(true);
    layout->addWidget(m_zdrojememo);
    layout->addWidget(m_tv1, 1);
    layout->addWidget(m_zdrojesb);
}

void TForm1::vytvoroprogramu()
{
    m_oprogramuts = page(m_pc1, "oprogramuts", QStringLiteral("o programu"));
    m_Label1 = label(m_oprogramuts, "Label1", QStringLiteral("Aktuální verze:"), 3, 26);
    m_verzel = label(m_oprogramuts, "verzel", QStringLiteral("xxx"), 112, 26);
    m_Label2 = label(m_oprogramuts, "Label2", QStringLiteral("Dostupná verze:"), 3, 48);
    m_dostupnaverzel = label(m_oprogramuts, "dostupnaverzel", QStringLiteral("xxx"), 112, 48);
    for (QLabel *value : { m_verzel, m_dostupnaverzel })
        value->setMinimumWidth(110);
    m_Label4 = label(m_oprogramuts, "Label4", QStringLiteral("stránka"), 3, 90);
    m_webl = label(m_oprogramuts, "webl", webAdresa, 112, 90);
    m_webl->setFont(tahoma(13));
    barva(m_webl, gold, QStringLiteral("text-decoration: underline;"));
    m_webl->adjustSize();
    m_webl->setCursor(Qt::PointingHandCursor);
    m_webl->installEventFilter(this);
    m_popism = make<QPlainTextEdit>(m_oprogramuts, "popism");
    m_popism->setGeometry(3, 152, 330, 239);
    // Tab moves on to the next control, as from every other memo.
    m_popism->setTabChangesFocus(true);
    m_aktualizovatb
        = make<QPushButton>(m_oprogramuts, "aktualizovatb", QStringLiteral("aktualizovat"));
    m_aktualizovatb->setGeometry(236, 23, 97, 25);
    new platform::EnterClicks(m_aktualizovatb);
    connect(m_aktualizovatb, &QPushButton::clicked, this,
        [this] { obsluha(this, [this] { aktualizovatbClick(); }); });
}
