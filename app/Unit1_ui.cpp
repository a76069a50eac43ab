// The main window's controls: names, texts, places, sizes and fonts.

#include "Unit1.h"
#include "autosize.h"
#include "checkbox.h"
#include "chyba.h"
#include "combobox.h"
#include "dmunit.h"
#include "langflagscombo.h"

#include <QHeaderView>
#include <QVBoxLayout>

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

template <typename W, typename... Args>
W *make(QWidget *parent, const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = make<QLabel>(parent, name, text);
    l->move(x, y);
    platform::setAutoSize(l);
    return l;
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
    pc1 = make<QTabWidget>(this, "pc1");
    pb1 = make<QProgressBar>(this, "pb1");
    pb1->setFixedHeight(9);
    pb1->setTextVisible(false);
    pb1->setValue(0);
    layout->addWidget(pc1, 1);
    layout->addWidget(pb1);

    vytvortest();
    vytvornastaveni();
    vytvoronline();
    vytvoroprogramu();

    // A tab's work runs when the learner switches to it: the tab widget's own
    // signal, not the pages' show events, which a window restored from its
    // minimised state sends again to the page on top.
    connect(pc1, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget *page = pc1->widget(index);
        if (page == testts)
            testtsShow();
        else if (page == onlinetestyts)
            obsluha(this, [this] { onlinetestytsShow(); });
        else if (page == oprogramuts)
            oprogramutsShow();
    });
}

void TForm1::vytvortest()
{
    testts = make<QWidget>(pc1, "testts");
    pc1->addTab(testts, QStringLiteral("test"));
    auto *layout = new QVBoxLayout(testts);
    layout->setContentsMargins(0, 0, 0, 0);

    Splitter1 = make<QSplitter>(testts, "Splitter1", Qt::Vertical);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    Panel1 = make<QFrame>(Splitter1, "Panel1");
    Panel1->setMinimumHeight(65);
    Panel1->resize(Panel1->width(), 65);
    cfilel = label(Panel1, "cfilel", QStringLiteral("soubor slovníku:"), 10, 3);
    auto *combo = make<platform::ComboBox>(Panel1, "filescb");
    filescb = combo;
    filescb->setEditable(true);
    filescb->setInsertPolicy(QComboBox::NoInsert);
    filescb->setGeometry(10, 35, 319, filescb->sizeHint().height());
    filescb->setToolTip(QStringLiteral("vybraný slovník"));
    slovnikpopup = make<QMenu>(this, "slovnikpopup");
    upravitslovnk1 = make<QAction>(slovnikpopup, "upravitslovnk1", QStringLiteral("upravit slovník"));
    slovnikpopup->addAction(upravitslovnk1);
    for (QWidget *w : {static_cast<QWidget *>(filescb), static_cast<QWidget *>(filescb->lineEdit())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { slovnikpopup->popup(w->mapToGlobal(pos)); });
        w->installEventFilter(this);
    }
    connect(combo, &platform::ComboBox::closeUp, this, &TForm1::filescbCloseUp);
    connect(combo, &platform::ComboBox::exit, this, &TForm1::filescbExit);
    connect(combo, &platform::ComboBox::enter, this,
            [this] { obsluha(this, [this] { filescbEnter(); }); });
    connect(upravitslovnk1, &QAction::triggered, this, &TForm1::upravitslovnk1Click);

    Panel2 = make<QFrame>(Splitter1, "Panel2");
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({65, 300});
    vyrazl = label(Panel2, "vyrazl", QStringLiteral("výraz:"), 10, 6);
    startb = make<QPushButton>(Panel2, "startb", QStringLiteral("start"));
    startb->setGeometry(229, 6, 100, 25);
    connect(startb, &QPushButton::clicked, this, [this] { obsluha(this, [this] { startbClick(); }); });
    originall = make<QLabel>(Panel2, "originall");
    originall->setGeometry(10, 36, 319, 37);
    originall->setWordWrap(true);
    originall->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    originall->setFont(tahoma(16));
    barva(originall, gold);
    prekladle_EditLabel = label(Panel2, "prekladle_EditLabel", QStringLiteral("překlad:"), 10, 0);
    prekladle = make<QLineEdit>(Panel2, "prekladle");
    prekladle->setGeometry(10, 96, 319, prekladle->sizeHint().height());
    prekladle_EditLabel->move(10, 96 - prekladle_EditLabel->height() - 3);
    prekladle_EditLabel->setBuddy(prekladle);
    prekladle->installEventFilter(this);
    Image1 = make<QLabel>(Panel2, "Image1");
    Image1->move(10, 128);
    Image1->resize(0, 0);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    hodnocenipanel = make<QFrame>(Panel2, "hodnocenipanel");
    hodnocenipanel->setGeometry(152, 126, 177, 149);
    hodnocenipanel->setFrameShape(QFrame::StyledPanel);
    pozicel = label(hodnocenipanel, "pozicel", QStringLiteral("pozice:"), 10, 18);
    pocetchyb = label(hodnocenipanel, "pocetchyb", QStringLiteral("počet chyb:"), 10, 40);
    celkeml = label(hodnocenipanel, "celkeml", QStringLiteral("celkem výrazů:"), 10, 62);
    hodnocenil = label(hodnocenipanel, "hodnocenil", QStringLiteral("hodnocení [%]:"), 10, 84);
    pozicehl = label(hodnocenipanel, "pozicehl", QString(), 104, 18);
    pocetchybhl = label(hodnocenipanel, "pocetchybhl", QString(), 104, 40);
    pocetchybhl->setFont(tahoma(13));
    barva(pocetchybhl, red);
    celkemhl = label(hodnocenipanel, "celkemhl", QString(), 111, 62);
    hodnocenihl = label(hodnocenipanel, "hodnocenihl", QString(), 111, 104);
    hodnocenihl->setFont(tahoma(27));
    barva(hodnocenihl, red);
    for (QLabel *value : {pozicehl, pocetchybhl, celkemhl, hodnocenihl})
        value->setMinimumWidth(60);

    // Along the bottom of the panel: sb1, the splitter, sb2.
    Splitter2 = make<QSplitter>(Panel2, "Splitter2", Qt::Vertical);
    Splitter2->setHandleWidth(3);
    sb1 = simpleStatusBar(Splitter2, "sb1");
    sb2 = simpleStatusBar(Splitter2, "sb2");
    Splitter2->addWidget(sb1);
    Splitter2->addWidget(sb2);
    Panel2->installEventFilter(this);
}

void TForm1::vytvornastaveni()
{
    nstavenits = make<QWidget>(pc1, "nstavenits");
    pc1->addTab(nstavenits, QStringLiteral("nastavení"));
    const struct
    {
        QCheckBox **box;
        const char *name;
        const char *text;
        int top;
    } boxes[] = {
        {&prohoditchb, "prohoditchb", "výraz <-> překlad", 21},
        {&nahodnechb, "nahodnechb", "náhodně", 44},
        {&testzchybchb, "testzchybchb", "generovat test z chyb", 67},
        {&chybynakonecchb, "chybynakonecchb", "chyby přidávat nakonec", 90},
        {&poznavackachb, "poznavackachb", "poznávačka", 120},
    };
    for (const auto &b : boxes) {
        *b.box = make<platform::CheckBox>(nstavenits, b.name, QString::fromUtf8(b.text));
        (*b.box)->move(16, b.top);
        platform::setAutoSize(*b.box);
    }
    connect(static_cast<platform::CheckBox *>(prohoditchb), &platform::CheckBox::mouseUp, this,
            &TForm1::prohoditchbMouseUp);
    langl = label(nstavenits, "langl", QStringLiteral("jazyk"), 16, 170);
    LangFlagsCombo1 = new TLangFlagsCombo(dm->LangManEngine1, nstavenits);
    LangFlagsCombo1->setObjectName(QStringLiteral("LangFlagsCombo1"));
    LangFlagsCombo1->setGeometry(16, 192, 145, 25);
}

void TForm1::vytvoronline()
{
    onlinetestyts = make<QWidget>(pc1, "onlinetestyts");
    pc1->addTab(onlinetestyts, QStringLiteral("online zdroje"));
    auto *layout = new QVBoxLayout(onlinetestyts);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    zdrojememo = make<QPlainTextEdit>(onlinetestyts, "zdrojememo");
    zdrojememo->setFixedHeight(74);
    zdrojememo->setReadOnly(true);
    zdrojememo->setFont(tahoma(13));
    barva(zdrojememo, gold);
    tv1 = make<QTreeWidget>(onlinetestyts, "tv1");
    tv1->setHeaderHidden(true);
    tv1->setIndentation(19);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click opens the popup for the node selected before it.
    tv1->viewport()->installEventFilter(this);
    tvpopup = make<QMenu>(this, "tvpopup");
    instalovatmi = make<QAction>(tvpopup, "instalovatmi", QStringLiteral("instalovat"));
    tvpopup->addAction(instalovatmi);
    connect(tv1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        obsluha(this, [this] { tvpopupPopup(); });
        if (instalovatmi->isVisible())
            tvpopup->popup(tv1->viewport()->mapToGlobal(pos));
    });
    connect(instalovatmi, &QAction::triggered, this,
            [this] { obsluha(this, [this] { instalovatmiClick(); }); });
    zdrojesb = simpleStatusBar<TvStatusBar>(onlinetestyts, "zdrojesb");
    zdrojesb->SetSimplePanel(true);
    layout->addWidget(zdrojememo);
    layout->addWidget(tv1, 1);
    layout->addWidget(zdrojesb);
}

void TForm1::vytvoroprogramu()
{
    oprogramuts = make<QWidget>(pc1, "oprogramuts");
    pc1->addTab(oprogramuts, QStringLiteral("o programu"));
    Label1 = label(oprogramuts, "Label1", QStringLiteral("Aktuální verze:"), 3, 26);
    verzel = label(oprogramuts, "verzel", QStringLiteral("xxx"), 112, 26);
    Label2 = label(oprogramuts, "Label2", QStringLiteral("Dostupná verze:"), 3, 48);
    dostupnaverzel = label(oprogramuts, "dostupnaverzel", QStringLiteral("xxx"), 112, 48);
    for (QLabel *value : {verzel, dostupnaverzel})
        value->setMinimumWidth(110);
    Label4 = label(oprogramuts, "Label4", QStringLiteral("stránka"), 3, 90);
    webl = label(oprogramuts, "webl", webAdresa, 112, 90);
    webl->setFont(tahoma(13));
    barva(webl, gold, QStringLiteral("text-decoration: underline;"));
    webl->adjustSize();
    webl->setCursor(Qt::PointingHandCursor);
    webl->installEventFilter(this);
    popism = make<QPlainTextEdit>(oprogramuts, "popism");
    popism->setGeometry(3, 152, 330, 239);
    aktualizovatb = make<QPushButton>(oprogramuts, "aktualizovatb", QStringLiteral("aktualizovat"));
    aktualizovatb->setGeometry(236, 23, 97, 25);
    connect(aktualizovatb, &QPushButton::clicked, this,
            [this] { obsluha(this, [this] { aktualizovatbClick(); }); });
}
