/*
 * Drives the kit's message, input and exception dialogs through real modal runs and checks their
 * layout, key handling and results. Each test queues handlers on a DialogDriver with then(); a
 * handler gets each dialog while it is shown, reads what it needs into plain value structs and may
 * send keys or clicks to close it. The dialog call returns only after that, so the asserts run on
 * the copied values and on the call's result. Tests that need a fixed screen density, beep,
 * termination check or link handler set them through the platform seams or the global
 * configuration first.
 */
#include "dialogdriver.h"
#include "modalform.h"
#include "testseams.h"
#include "vHTMLLabel.h"
#include "vdlg.h"
#include "vimagelist.h"
#include "vkitstartup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

namespace {

// What a test reads from a line of a shown dialog (the dialog and its
// labels are gone once the call returns).
struct LabelLook
{
    QString caption;
    QString text; // as the label prepares it for drawing
    QRect frame;
    bool bold = false;
    // Height of one text line in the label's own font, so tests can tell one line from several.
    int lineHeight = 0;
    // Number of links the label found in its text; zero means markup was shown as plain
    // characters.
    int anchors = 0;
};

// What a test reads from a shown message dialog.
struct DialogLook
{
    QString caption;
    QSize clientSize;
    QStringList buttonTexts;
    QList<QRect> buttons;
    QList<LabelLook> labels;
    bool errorPicture = false;
};

// Sorted by x so that index 0 is the leftmost button, matching the order a row of buttons is laid
// out and tabbed through.
QList<QPushButton *> buttonsOf(QDialog *d)
{
    QList<QPushButton *> buttons = d->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
        [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return buttons;
}

// Sorted by y so that index 0 is the topmost line, e.g. the bold title above the detail of a
// titled error.
QList<TvHTMLLabel *> labelsOf(QDialog *d)
{
    QList<TvHTMLLabel *> labels = d->findChildren<TvHTMLLabel *>();
    std::sort(labels.begin(), labels.end(),
        [](TvHTMLLabel *a, TvHTMLLabel *b) { return a->y() < b->y(); });
    return labels;
}

// Copies caption, size, button texts and frames, and per label its caption, prepared text, frame,
// boldness, line height and link count, all by value, so nothing points into the dialog after it
// closes.
DialogLook lookAt(QDialog *d)
{
    DialogLook look;
    look.caption = d->windowTitle();
    look.clientSize = d->size();
    for (QPushButton *b : buttonsOf(d)) {
        look.buttonTexts.append(b->text());
        look.buttons.append(b->geometry());
    }
    for (TvHTMLLabel *l : labelsOf(d))
        look.labels.append({ l->Caption(), l->GetLabelText(), l->geometry(), l->font().bold(),
            QFontMetrics(l->font()).height(), int(l->Anchors().size()) });
    // The error picture counts only if a QLabel with this object name exists and is visible;
    // otherwise errorPicture keeps its false default.
    if (auto *picture = d->findChild<QLabel *>(QStringLiteral("imgE")))
        look.errorPicture = picture->isVisible();
    return look;
}

// Types into whatever has focus, which the input dialogs give to their edit or combo box; if
// nothing has focus QVERIFY fails the test and returns from this helper.
void typeInto(QDialog *d, const QString &text)
{
    QWidget *field = d->focusWidget();
    QVERIFY(field);
    // Ctrl+A selects the prefilled value first, so the typed text replaces it instead of being
    // added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

// Every dialog call passes a flag of true or relies on defaults and is answered by a handler, so
// no test waits on a person.
class TestVDlg : public QObject
{
    Q_OBJECT

    TestSeams m_seams;
    // One kit object lives from initTestCase to cleanupTestCase and is shared by all tests.
    std::unique_ptr<TVimoCompKit> m_kit;

private Q_SLOTS:
    void initTestCase() { m_kit = std::make_unique<TVimoCompKit>(); }
    void cleanupTestCase() { m_kit.reset(); }

    // ---- message dialogs

    void errorTextLayout_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<QRect>("button");
        QTest::addColumn<int>("fontPixels");
        // Each row scales the client width and the button top by ppi/96 while the button keeps 100
        // by 38: 400*120/96 = 500 wide, button top 60*120/96 = 75, left (500-100)/2 = 200, height
        // 75+38+10 = 123.
        QTest::addRow("96 dpi") << 96 << QSize(400, 108) << QRect(150, 60, 100, 38) << 11;
        QTest::addRow("120 dpi") << 120 << QSize(500, 123) << QRect(200, 75, 100, 38) << 14;
        QTest::addRow("144 dpi") << 144 << QSize(600, 138) << QRect(250, 90, 100, 38) << 16;
    }

    void errorTextLayout()
    {
        QFETCH(int, ppi);
        QFETCH(QSize, clientSize);
        QFETCH(QRect, button);
        QFETCH(int, fontPixels);
        DialogDriver driver;
        // The dialog reads the screen density through this seam, so each row lays the dialog out
        // as on a screen of that density.
        platform::seams().screenPpi = [ppi] { return ppi; };
        DialogLook look;
        int pixels = 0;
        // The handler runs while the dialog is modal; reading the font there gives the pixel size
        // the dialog picked for this density.
        driver.then([&](QDialog *d) {
            look = lookAt(d);
            pixels = d->font().pixelSize();
            // Return answers the OK button, which makes ShowErrorText return mrOk.
            DialogDriver::keyIn(d, Qt::Key_Return);
        });
        QCOMPARE(ShowErrorText(QStringLiteral("Soubor chybí."), true), mrOk);
        QCOMPARE(look.caption, QStringLiteral("Chyba"));
        QVERIFY(look.errorPicture);
        QCOMPARE(look.buttonTexts, QStringList { QStringLiteral("&Ok") });
        QCOMPARE(look.clientSize, clientSize);
        QCOMPARE(look.buttons.first(), button);
        QCOMPARE(pixels, fontPixels);
        QCOMPARE(look.labels.size(), 1);
        QCOMPARE(look.labels.first().caption, QStringLiteral("Soubor chybí."));
        // Margins are plain pixels: the line sits right of the picture.
        QCOMPARE(look.labels.first().frame.topLeft(), QPoint(68, 18));
    }

    void dialogBelongsToTheActiveWindow()
    {
        QWidget main;
        main.resize(500, 400);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        DialogDriver driver;
        QWidget *owner = nullptr;
        bool modal = false;
        QPoint offset;
        driver.then([&](QDialog *d) {
            owner = d->parentWidget();
            modal = QApplication::activeModalWidget() == d;
            offset = d->frameGeometry().center() - main.frameGeometry().center();
        });
        ShowErrorText(QStringLiteral("x"), true);
        QCOMPARE(owner, &main);
        QVERIFY(modal);
        // Centred on its owner.
        QVERIFY2(offset.manhattanLength() <= 30,
            qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void titledErrorShowsABoldTitleAboveTheDetail()
    {
        DialogDriver driver;
        DialogLook look;
        driver.then([&](QDialog *d) { look = lookAt(d); });
        ShowErrorTitled(QStringLiteral("Uložení selhalo"), QStringLiteral("Disk je plný."), true);
        QCOMPARE(look.caption, QStringLiteral("Chyba"));
        QCOMPARE(look.labels.size(), 2);
        QVERIFY(look.labels[0].bold);
        QVERIFY(!look.labels[1].bold);
        // QRect::bottom() is top+height-1, so bottom()+1 is the first row under the title and the
        // extra 10 is the gap between title and detail.
        QCOMPARE(look.labels[1].frame.top(), look.labels[0].frame.bottom() + 1 + 10);
        // The handler only reads the dialog and never closes it, so the driver counts it as left
        // open.
        QCOMPARE(driver.leftOpen, 1);
    }

    void buttonSetLayout_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("width");
        QTest::addRow("one") << 0 << QList<int> { 150 } << 100;
        // In a 400 wide row two 100 wide buttons sit at 70 and 230: 70 px on each side and 230-170
        // = 60 px between them; three sit at 30, 150 and 270 with 30 px sides and 20 px gaps.
        QTest::addRow("two") << 1 << QList<int> { 70, 230 } << 100;
        QTest::addRow("three") << 3 << QList<int> { 30, 150, 270 } << 100;
        // Own captions widen the buttons: two of 175 at 20 and 205 leave 20 px sides and a 10 px
        // gap, three of 116 at 18, 142 and 266 leave 18 px sides and 8 px gaps.
        QTest::addRow("two wide") << 4 << QList<int> { 20, 205 } << 175;
        QTest::addRow("three wide") << 5 << QList<int> { 18, 142, 266 } << 116;
    }

    void buttonSetLayout()
    {
        QFETCH(int, set);
        QFETCH(QList<int>, lefts);
        QFETCH(int, width);
        // The third argument is true for sets 4 and 5, the rows with wide buttons; the row is
        // computed for a 400 px client width, the same width the dialog gets at the default
        // density.
        const TDlgButtonRow row = DlgButtonRow(400, ButtonCount[set], set >= 4);
        QCOMPARE(row.Lefts, lefts);
        QCOMPARE(row.Width, width);

        // The real dialog places its buttons by the same row.
        DialogDriver driver;
        QList<QRect> buttons;
        driver.then([&](QDialog *d) { buttons = lookAt(d).buttons; });
        ShowMessageDlg(dkQuestion, set, { QStringLiteral("Pokračovat?") }, true);
        QCOMPARE(buttons.size(), lefts.size());
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons[i], QRect(lefts[i], 60, width, 38));
    }

    void enterAndEscapePerButtonSet_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("key");
        // For -1 the dialog stays open after the key; the driver then counts it as left open and
        // the call returns 0.
        QTest::addColumn<int>("result"); // -1: the key leaves the dialog open
        QTest::addRow("ok: enter") << 0 << int(Qt::Key_Return) << mrOk;
        QTest::addRow("ok: esc") << 0 << int(Qt::Key_Escape) << mrOk;
        QTest::addRow("ok cancel: enter") << 1 << int(Qt::Key_Return) << mrOk;
        QTest::addRow("ok cancel: esc") << 1 << int(Qt::Key_Escape) << mrCancel;
        QTest::addRow("yes no: enter on yes") << 2 << int(Qt::Key_Return) << mrYes;
        QTest::addRow("yes no: esc") << 2 << int(Qt::Key_Escape) << -1;
        QTest::addRow("yes no cancel: enter") << 3 << int(Qt::Key_Return) << mrYes;
        QTest::addRow("yes no cancel: esc") << 3 << int(Qt::Key_Escape) << mrCancel;
        QTest::addRow("own two: esc") << 4 << int(Qt::Key_Escape) << -1;
        QTest::addRow("own three: esc") << 5 << int(Qt::Key_Escape) << mrCancel;
    }

    void enterAndEscapePerButtonSet()
    {
        QFETCH(int, set);
        QFETCH(int, key);
        QFETCH(int, result);
        DialogDriver driver;
        driver.then(DialogDriver::press(Qt::Key(key)));
        // The three button code lines give the own sets 4 and 5 their captions; the same lines go
        // to every set and the last line is the message.
        const int got = ShowMessageDlg(dkQuestion, set,
            { QStringLiteral("@1Ano"), QStringLiteral("@2Ne"), QStringLiteral("@3Zpět"),
                QStringLiteral("Opravdu?") },
            true);
        if (result == -1) {
            QCOMPARE(driver.leftOpen, 1);
            QCOMPARE(got, 0);
        } else {
            QCOMPARE(driver.leftOpen, 0);
            QCOMPARE(got, result);
        }
    }

    void closingTheWindow_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("closeButton");
        QTest::addRow("ok") << 0 << true;
        QTest::addRow("yes no") << 2 << false;
        QTest::addRow("yes no cancel") << 3 << true;
        QTest::addRow("own two") << 4 << false;
    }

    void closingTheWindow()
    {
        QFETCH(int, set);
        QFETCH(bool, closeButton);
        DialogDriver driver;
        bool hint = false;
        driver.then([&](QDialog *d) {
            hint = d->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            QCloseEvent close;
            QApplication::sendEvent(d, &close);
        });
        const int got = ShowMessageDlg(dkWarning, set, { QStringLiteral("Pozor") }, true);
        QCOMPARE(hint, closeButton);
        // Closing by the window's close button gives mrCancel only where the set shows that
        // button; without it the close event leaves the dialog open and the call returns 0.
        QCOMPARE(got, closeButton ? mrCancel : 0);
        QCOMPARE(driver.leftOpen, closeButton ? 0 : 1);
    }

    void prefixCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // The dialog font of 11 px at 96 DPI is 8 pt; sizes count in whole
        // points: 10 pt are 13 px, 14 pt 19 px.
        QTest::addColumn<int>("pixels");
        // Per these rows a leading ^B makes the font bold and ^L alone raises it to 10 pt, i.e. 13
        // px; codes are read only at the start of the text, and a code after a blank or after text
        // stays as text.
        QTest::addRow("bold larger") << "^B^LText" << false << "Text" << true << false << 13;
        QTest::addRow("lower-case code does nothing")
            << "^bText" << false << "Text" << false << false << 11;
        QTest::addRow("codes add up") << "^L^X^I a" << false << "a" << false << true << 19;
        QTest::addRow("code after a blank is text")
            << " ^BText" << false << "^BText" << false << false << 11;
        QTest::addRow("code after text is text") << "A^B" << false << "A^B" << false << false << 11;
        // With skip set, the button code at the start is dropped before the style codes are read,
        // so ^B still makes the caption bold.
        QTest::addRow("button code skipped") << "@1^BAno" << true << "Ano" << true << false << 11;
        QTest::addRow("caption code inside a run")
            << "^B^Cx" << false << "x" << true << false << 11;
        QTest::addRow("lone caret with the appended blanks")
            << "^B^   " << false << "" << true << false << 11;
    }

    void prefixCodes()
    {
        QFETCH(QString, text);
        QFETCH(bool, skip);
        QFETCH(QString, shown);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, pixels);
        platform::SeamGuard guard;
        platform::seams().screenPpi = [] { return 96; };
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        // ApplyDlgPrefixCodes changes the font passed to it and returns the text left after the
        // codes; the pixel sizes it sets follow the 96 ppi given by the seam.
        QCOMPARE(ApplyDlgPrefixCodes(font, skip, text), shown);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.pixelSize(), pixels);
    }

    void codeLinesSetCaptionAndButtons()
    {
        DialogDriver driver;
        DialogLook look;
        bool firstBold = false;
        driver.then([&](QDialog *d) {
            look = lookAt(d);
            firstBold = buttonsOf(d).first()->font().bold();
            // Tab moves focus from the first button to the second, so Return presses the second
            // own button.
            DialogDriver::keyIn(d, Qt::Key_Tab);
            DialogDriver::keyIn(d, Qt::Key_Return);
        });
        const int result = ShowMessageDlg(dkQuestion, 4,
            { QStringLiteral("^CVlastní titulek"), QStringLiteral("@1^BPřepsat"),
                QStringLiteral("@2Ponechat"), QStringLiteral("Soubor už existuje.") },
            true);
        QCOMPARE(look.caption, QStringLiteral("Vlastní titulek"));
        QCOMPARE(look.buttonTexts, (QStringList { "Přepsat", "Ponechat" }));
        QVERIFY(firstBold);
        QCOMPARE(look.labels.size(), 1);
        // The second own button of set 4 answers mrNo; the ^C line became the caption and is not
        // shown as a label.
        QCOMPARE(result, mrNo);
    }

    void longButtonCaptionsWrap_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("lines");
        QTest::addRow("short") << "Přepsat" << 1;
        QTest::addRow("long") << "Přepsat všechny soubory v cílové složce novějšími" << 2;
    }

    void longButtonCaptionsWrap()
    {
        QFETCH(QString, caption);
        QFETCH(int, lines);
        DialogDriver driver;
        QImage image;
        driver.then([&](QDialog *d) { image = buttonsOf(d).first()->grab().toImage(); });
        ShowMessageDlg(dkQuestion, 4,
            { QStringLiteral("@1") + caption, QStringLiteral("@2Ne"), QStringLiteral("Otázka?") },
            true);
        QVERIFY(!image.isNull());
        // Rows and columns of the caption's dark pixels inside the frame.
        int bands = 0;
        bool inBand = false;
        int left = image.width();
        int right = -1;
        // A 4 px border is left out on every side so the button's frame does not count as text.
        for (int y = 4; y < image.height() - 4; ++y) {
            bool dark = false;
            for (int x = 4; x < image.width() - 4; ++x) {
                if (qGray(image.pixel(x, y)) < 100) {
                    dark = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (dark && !inBand)
                ++bands;
            inBand = dark;
        }
        QCOMPARE(bands, lines);
        // Nothing is cut at either side.
        QVERIFY2(left > 4 && right < image.width() - 5,
            qPrintable(QStringLiteral("%1..%2 of %3").arg(left).arg(right).arg(image.width())));
    }

    void otherLineTypesAreSkipped()
    {
        DialogDriver driver;
        DialogLook look;
        driver.then([&](QDialog *d) { look = lookAt(d); });
        ShowMessageDlg(
            dkNone, 0, { 3.5, QVariant(), qint64(7), 1234, QStringLiteral("jediný") }, true);
        QCOMPARE(look.labels.size(), 1);
        // With dkNone there is no picture, so the line starts at the plain 10 px margin instead of
        // x 68, and there is no caption.
        QCOMPARE(look.labels.first().frame.topLeft(), QPoint(10, 10));
        QCOMPARE(look.caption, QString());
    }

    void emptyLinesLeaveThePictureAndButtons()
    {
        DialogDriver driver;
        DialogLook look;
        driver.then([&](QDialog *d) { look = lookAt(d); });
        ShowMessageDlg(dkInformation, 1, {}, true);
        QVERIFY(look.labels.isEmpty());
        // With no lines the buttons stay at the same top of 60 as under a single line at the
        // default density.
        QCOMPARE(look.buttons.first().top(), 60);
    }

    void longLineWithAndWithoutWrapping()
    {
        // Forty words joined by blanks give one line far wider than the 400 px dialog.
        const QString line = QString(QStringLiteral("slovo ")).repeated(40).trimmed();
        DialogDriver driver;
        DialogLook wrapped;
        DialogLook unwrapped;
        // The chained handlers take the two dialogs in turn: the first with wrapping on, the
        // second with wrapping off.
        driver.then([&](QDialog *d) { wrapped = lookAt(d); }).then([&](QDialog *d) {
            unwrapped = lookAt(d);
        });
        ShowErrorText(line, true);
        ShowErrorText(line, false);
        QCOMPARE(wrapped.clientSize.width(), 400);
        const LabelLook &w = wrapped.labels.first();
        QVERIFY(w.frame.height() > 2 * w.lineHeight);
        // Wrapped text keeps to the client width less the 68 px left of the picture and the 10 px
        // right margin: 400-68-10 = 322.
        QVERIFY(w.frame.width() <= 400 - 68 - 10);
        const LabelLook &u = unwrapped.labels.first();
        QVERIFY(u.frame.width() > 400);
        QCOMPARE(u.frame.height(), u.lineHeight);
        // Unwrapped, the dialog grows instead to fit the single line plus the same 68 and 10 px
        // margins.
        QCOMPARE(unwrapped.clientSize.width(), 68 + u.frame.width() + 10);
    }

    void linkInALineGoesToTheConfiguredHandler()
    {
        DialogDriver driver;
        QStringList clicked;
        // The handler appends the name of the clicked link; for <A help=obsah> that name is obsah.
        GlobalCfg.vDBToolCfg.vDlg_AnchorClick
            = [&](QObject *, const QString &name) { clicked.append(name); };
        driver.then([&](QDialog *d) {
            TvHTMLLabel *label = labelsOf(d).first();
            // QTRY_VERIFY waits until the label has laid out its links, since clicking before that
            // would hit no link.
            QTRY_VERIFY(!label->Anchors().isEmpty());
            const QPoint at = label->Anchors().first().Rect.toQRect().center();
            QTest::mouseMove(label, at);
            QTest::mouseClick(label, Qt::LeftButton, {}, at);
        });
        ShowMessageDlg(
            dkInformation, 0, { QStringLiteral("Viz <A help=obsah>nápověda</A>.") }, true);
        // The handler captures the local list by reference, so it is cleared before the test ends
        // to keep later dialogs from calling into a dead frame.
        GlobalCfg.vDBToolCfg.vDlg_AnchorClick = nullptr;
        QCOMPARE(clicked, QStringList { QStringLiteral("obsah") });
    }

    // ---- input dialogs

    void inputQueryIntAsksAgainAfterABadNumber()
    {
        DialogDriver driver;
        QStringList shownValues;
        DialogLook error;
        // Three dialogs come in order: the number input, the error shown for the bad entry, then
        // the input again.
        driver
            .then([&](QDialog *d) {
                shownValues.append(d->findChild<QLineEdit *>()->text());
                typeInto(d, QStringLiteral("12a"));
                DialogDriver::keyIn(d, Qt::Key_Return);
            })
            .then([&](QDialog *d) {
                error = lookAt(d);
                DialogDriver::keyIn(d, Qt::Key_Return);
            })
            .then([&](QDialog *d) {
                shownValues.append(d->findChild<QLineEdit *>()->text());
                typeInto(d, QStringLiteral("250"));
                DialogDriver::keyIn(d, Qt::Key_Return);
            });
        int value = 100;
        QVERIFY(InputQueryInt(QStringLiteral("Zadání"), QStringLiteral("Velikost v %:"), value));
        QCOMPARE(value, 250);
        // Both inputs show 100: after the rejected 12a the dialog opens again with the original
        // value, not the typed text.
        QCOMPARE(shownValues, (QStringList { "100", "100" }));
        QCOMPARE(error.caption, QStringLiteral("Chyba"));
        QCOMPARE(error.labels.size(), 2);
        QCOMPARE(error.labels[0].caption, QStringLiteral("Chyba v zadaných parametrech."));
        QCOMPARE(error.labels[1].caption, QStringLiteral("Chybný formát čísla."));
        QCOMPARE(driver.leftOpen, 0);
    }

    void inputQueryIntCancelKeepsTheNumber()
    {
        DialogDriver driver;
        QSize size;
        driver.then([&](QDialog *d) {
            size = d->size();
            typeInto(d, QStringLiteral("7"));
            DialogDriver::keyIn(d, Qt::Key_Escape);
        });
        int value = 5;
        QVERIFY(!InputQueryInt(QStringLiteral("Zadání"), QStringLiteral("Číslo:"), value));
        QCOMPARE(value, 5);
        // InputQueryInt takes no width argument; the dialog it opens is 240 wide.
        QCOMPARE(size.width(), 240);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::addRow("plain") << "42" << true << 42;
        QTest::addRow("negative") << "-17" << true << -17;
        QTest::addRow("leading blanks") << "  8" << true << 8;
        QTest::addRow("trailing blank") << "8 " << false << 0;
        // Both $ and 0x mark hexadecimal: $1F is 31 and 0x10 is 16.
        QTest::addRow("hexadecimal") << "$1F" << true << 31;
        QTest::addRow("c hexadecimal") << "0x10" << true << 16;
        QTest::addRow("largest") << "2147483647" << true << 2147483647;
        // The literal 2147483648 does not fit an int, so the smallest int is written as a long
        // long and narrowed.
        QTest::addRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::addRow("too large") << "2147483648" << false << 0;
        QTest::addRow("empty") << "" << false << 0;
        QTest::addRow("sign alone") << "-" << false << 0;
        QTest::addRow("fraction") << "1.5" << false << 0;
        // Only ASCII digits count; an Arabic-Indic digit is rejected.
        QTest::addRow("arabic digits") << QString::fromUtf8("\u0661") << false << 0;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        int got = 0;
        QCOMPARE(StrToIntChecked(text, got), ok);
        // On failure the output is not checked, only the false result.
        if (ok)
            QCOMPARE(got, value);
    }

    void selectOnlyListWithAValueOutsideIt()
    {
        DialogDriver driver;
        int index = 0;
        bool editable = true;
        driver.then([&](QDialog *d) {
            auto *combo = d->findChild<QComboBox *>();
            index = combo->currentIndex();
            editable = combo->isEditable();
            QCOMPARE(d->focusWidget(), combo);
            DialogDriver::keyIn(d, Qt::Key_Return);
        });
        const QStringList items { "jedna", "dvě" };
        QString value = QStringLiteral("tři");
        // The final true makes the combo box a non-editable pick list; 300 is the width and
        // QChar() asks for no password character.
        QVERIFY(InputQueryList(QStringLiteral("Výběr"), QStringLiteral("Vyberte:"), value, 300,
            QChar(), &items, true));
        QCOMPARE(index, -1);
        QVERIFY(!editable);
        // The start value tri is not among the items, so the combo shows no selection (index -1)
        // and Return yields an empty string.
        QCOMPARE(value, QString());
    }

    void editableListTakesTypedText()
    {
        DialogDriver driver;
        driver.then([&](QDialog *d) {
            typeInto(d, QStringLiteral("vlastni"));
            DialogDriver::keyIn(d, Qt::Key_Return);
        });
        const QStringList items { "jedna", "dvě" };
        QString value = QStringLiteral("dvě");
        QVERIFY(InputQueryList(
            QStringLiteral("Výběr"), QStringLiteral("Text:"), value, 300, QChar(), &items, false));
        QCOMPARE(value, QStringLiteral("vlastni"));
    }

    void extraButtonReturnsAllAndKeepsTheValue()
    {
        DialogDriver driver;
        QList<QRect> buttons;
        int width = 0;
        driver.then([&](QDialog *d) {
            buttons = lookAt(d).buttons;
            width = d->width();
            typeInto(d, QStringLiteral("jine"));
            // The last button in left-to-right order is the extra one with the caption passed to
            // InputDialog.
            QTest::mouseClick(buttonsOf(d).last(), Qt::LeftButton);
        });
        QString value = QStringLiteral("původní");
        const int result = InputDialog(QStringLiteral("Zadání"), QStringLiteral("Jméno:"),
            QStringLiteral("Pro všechny"), value, 300, QChar(), nullptr, false);
        QCOMPARE(result, mrAll);
        QCOMPARE(value, QStringLiteral("původní"));
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0].left(), 10);
        QCOMPARE(buttons[1].left(), 130);
        // The buttons sit at 10, 130 and 250; the extra one is 200 wide, so the dialog is
        // 250+200+10 = 460 wide.
        QCOMPARE(buttons[2], QRect(250, buttons[0].top(), 200, 38));
        QCOMPARE(width, 460);
    }

    void passwordEditHidesTheText()
    {
        DialogDriver driver;
        QLineEdit::EchoMode mode = QLineEdit::Normal;
        driver.then([&](QDialog *d) {
            mode = d->findChild<QLineEdit *>()->echoMode();
            typeInto(d, QStringLiteral("tajne"));
            DialogDriver::keyIn(d, Qt::Key_Return);
        });
        QString value;
        // A password character of '*' switches the edit to password echo.
        QVERIFY(InputQueryEx(QStringLiteral("Heslo"), QStringLiteral("Heslo:"), value, 240, '*'));
        QCOMPARE(mode, QLineEdit::Password);
        QCOMPARE(value, QStringLiteral("tajne"));
    }

    void ownerDestroyedWhileTheDialogRuns_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addRow("message dialog") << false;
        QTest::addRow("input dialog") << true;
    }

    void ownerDestroyedWhileTheDialogRuns()
    {
        // The call returns as cancelled and nothing is freed twice.
        QFETCH(bool, input);
        // newActiveOwner gives a window the dialog attaches to as its parent.
        QWidget *owner = newActiveOwner();
        QVERIFY(owner);
        QPointer<QWidget> ownerAlive(owner);
        DialogDriver driver;
        QWidget *dialogOwner = nullptr;
        driver.then([&](QDialog *d) {
            dialogOwner = d->parentWidget();
            if (input)
                typeInto(d, QStringLiteral("nove"));
            // Deleting the owner also deletes the dialog, its child, while it is still running
            // modally.
            delete owner;
        });
        QString value = QStringLiteral("staré");
        const int result = input
            ? InputDialog(QStringLiteral("Zadání"), QStringLiteral("Jméno:"), QString(), value, 240,
                QChar(), nullptr, false)
            : ShowMessageDlg(dkQuestion, 3, { QStringLiteral("Uložit?") }, true);
        // Only the addresses are compared; owner is not dereferenced after it was deleted.
        QCOMPARE(dialogOwner, owner);
        QVERIFY(ownerAlive.isNull());
        // The call still returns mrCancel and leaves value as it was, even though new text was
        // typed before the owner went away.
        QCOMPARE(result, mrCancel);
        QCOMPARE(value, QStringLiteral("staré"));
        QCOMPARE(driver.leftOpen, 0);
    }

    // ---- exception dialog

    void exceptionDialogShowsTheMessageAsPlainText()
    {
        DialogDriver driver;
        int beeps = 0;
        int terminations = 0;
        auto &s = platform::seams();
        // Beep and termination are counted through the seams instead of acting on the process.
        s.messageBeep = [&] { ++beeps; };
        s.terminateApplication = [&] { ++terminations; };
        // With the application not yet terminated, the exception dialog is shown.
        s.applicationTerminated = [] { return false; };
        DialogLook look;
        driver.then([&](QDialog *d) {
            look = lookAt(d);
            DialogDriver::keyIn(d, Qt::Key_Return);
        });
        ShowExceptionDlg(QStringLiteral("Obrázek nelze uložit"),
            std::runtime_error("/tmp/<B>a</B>.png: <A HREF=file:///etc/passwd>x</A>"), true);
        QCOMPARE(beeps, 1);
        QCOMPARE(terminations, 1);
        QCOMPARE(look.caption, QStringLiteral("Chyba"));
        QCOMPARE(look.labels.size(), 2);
        QVERIFY(look.labels.first().bold);
        // The label text is the fixed heading, a \r and the message verbatim, tags included.
        QCOMPARE(look.labels.last().text,
            QStringLiteral("Popis chyby:\r/tmp/<B>a</B>.png: <A HREF=file:///etc/passwd>x</A>"));
        // No link is made from the <A> tag in the message.
        QCOMPARE(look.labels.last().anchors, 0);
        // "Popis chyby:" on a line of its own above the message.
        QVERIFY(look.labels.last().frame.height() >= 2 * look.labels.last().lineHeight);
    }

    void exceptionDialogShowsEveryCharacter()
    {
        // An ampersand in a file name marks no accelerator.
        DialogDriver driver;
        auto &s = platform::seams();
        s.messageBeep = [] {};
        s.applicationTerminated = [] { return false; };
        QImage shown;
        QImage expected;
        driver.then([&](QDialog *d) {
            TvHTMLLabel *line = labelsOf(d).last();
            shown = line->grab().toImage();
            // The same characters drawn with the ampersand doubled, which
            // shows one: the look of the name as it stands.
            TvHTMLLabel same(d);
            same.SetWordWrap(true);
            same.setGeometry(line->geometry());
            same.SetCaption(QStringLiteral("Popis chyby:<BR>Tom && Jerry.png"));
            // Setting the geometry again once auto-size is off gives the reference label exactly
            // the shown line's size, which the image comparison needs.
            same.SetAutoSize(false);
            same.setGeometry(line->geometry());
            same.show();
            expected = same.grab().toImage();
        });
        // This overload takes the message as a string and no third argument.
        ShowExceptionDlg(QString(), QStringLiteral("Tom & Jerry.png"));
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, expected);
    }

    void exceptionDialogWithoutTitle()
    {
        DialogDriver driver;
        auto &s = platform::seams();
        s.messageBeep = [] {};
        s.applicationTerminated = [] { return false; };
        int terminations = 0;
        s.terminateApplication = [&] { ++terminations; };
        DialogLook look;
        driver.then([&](QDialog *d) { look = lookAt(d); });
        // An empty title leaves only the detail line, so one label.
        ShowExceptionDlg(QString(), std::runtime_error("disk full"));
        QCOMPARE(look.labels.size(), 1);
        // This call passes no third argument and leads to no termination call.
        QCOMPARE(terminations, 0);
    }

    void exceptionDialogWhileTerminatingDoesNothing()
    {
        DialogDriver driver;
        auto &s = platform::seams();
        int beeps = 0;
        int terminations = 0;
        s.messageBeep = [&] { ++beeps; };
        s.terminateApplication = [&] { ++terminations; };
        // Once the application counts as terminated the call returns at once.
        s.applicationTerminated = [] { return true; };
        ShowExceptionDlg(QStringLiteral("Chyba"), std::runtime_error("x"), true);
        // The driver saw no dialog at all, and neither beep nor termination was called.
        QCOMPARE(driver.shown, 0);
        QCOMPARE(beeps, 0);
        QCOMPARE(terminations, 0);
    }

    void pictureAndGlyphsAreDrawn()
    {
        TvDlgForm form;
        // Each of the four dialog pictures is a 48 by 48 image with a transparent corner and an
        // opaque pixel near its middle at (24, 30).
        for (QLabel *picture : { form.imgI(), form.imgW(), form.imgQ(), form.imgE() }) {
            const QImage image = picture->pixmap().toImage();
            QCOMPARE(image.size(), QSize(48, 48));
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(qAlpha(image.pixel(24, 30)) > 0);
        }
        // The button image list holds three images, each 24 px wide.
        QCOMPARE(form.ImgDlgBtn()->Count(), 3);
        QCOMPARE(form.ImgDlgBtn()->Width(), 24);
    }
};

QTEST_MAIN(TestVDlg)
#include "tst_vdlg.moc"
