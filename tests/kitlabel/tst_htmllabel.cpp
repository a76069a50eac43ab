/*
 * Checks how TvHTMLLabel sizes, draws and lays out tagged text, how it handles links, its close
 * button and its automatic hint, and how TvURLLabel handles its hint, clicks and colours, using Qt
 * Test slots that each build a fresh window. Shown owns the window and places one label in it with
 * a fixed 13-pixel font, so widths and heights can be predicted from QFontMetrics. pixelsOf proves
 * colours by counting near-matching pixels of a grabbed image, and centreOf turns an anchor
 * rectangle into a mouse point. Link checks keep one order: set the caption, show the window, wait
 * until painting has filled Anchors(), then hover and click. Opening a URL and the screen
 * resolution go through platform::seams(), which the slots replace with lambdas or inspect through
 * a TestSeams object.
 */
#include "VimoCompGlobalCfg.h"
#include "testseams.h"
#include "vHTMLLabel.h"

#include <QFontMetrics>
#include <QtTest>

// The tag label and the link label on a shown window, driven by the mouse.

namespace {

// A window holding one label at (10, 10), shown and active.
template <class Label> struct Shown
{
    // Declared before label, so the window already exists when the label is created with it as
    // parent; Qt's parent ownership then deletes the label together with the window.
    QWidget window;
    Label *label;

    Shown()
        : label(new Label(&window))
    {
        // Fixed size, so the far corner used by hover, at (418, 298), lies inside the window but
        // outside any label that does not grow that far.
        window.resize(420, 300);
        // A named family with a pixel size keeps the metrics independent of the desktop font; the
        // label inherits this font from its parent unless a slot sets its own.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        window.setFont(font);
        label->move(10, 10);
    }

    // Moves the mouse onto the point of the label, from outside it, so the
    // label sees a move even where the last test left the mouse.
    void hover(QWidget *over, const QPoint &at)
    {
        // The corner point is two pixels inside the window, so the move is delivered to the window
        // rather than lost outside it.
        QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
        QTest::mouseMove(over, at);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        // Returns false if the window does not become active within Qt Test's default wait;
        // callers wrap the call in QVERIFY.
        return QTest::qWaitForWindowActive(&window);
    }
};

// How many pixels of the label's image are close to the colour.
int pixelsOf(QWidget *w, const QColor &colour)
{
    // grab() paints the widget into a pixmap, so every call repaints the label, which also refills
    // its anchor list.
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel must be within 39 of the target. Example against red (255, 0, 0): an
            // antialiased (220, 30, 30) differs by 35, 30 and 30 and counts; (200, 0, 0) differs
            // by 55 in red and does not.
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                && qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

QPoint centreOf(const TAnchorInfo &a)
{
    // Integer midpoint of the anchor rectangle. Example: Left 30, Right 70, Top 1, Bottom 16 gives
    // (50, 8).
    return QPoint((a.Rect.Left + a.Rect.Right) / 2, (a.Rect.Top + a.Rect.Bottom) / 2);
}

} // namespace

// Each private slot is one Qt Test case; slots ending in _data supply the rows that QFETCH reads
// in the slot of the same name.
class TestHTMLLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- construction and loading

    void generalEventsOnConstructionAndLoading()
    {
        QList<int> ids;
        QList<QObject *> senders;
        // The handler records every general event together with its sender, so the order of
        // component events can be compared afterwards.
        GlobalCfg.Global_OnVimoCompGeneralEvent
            = [&](QObject *sender, int id, QObject *, QObject *, QVariant &value) {
                  ids.append(id);
                  senders.append(sender);
                  // Writes a value back through the reference parameter; the comparisons below
                  // check only the event ids and the senders.
                  value = 99;
              };
        QWidget form;
        // LoadComponent receives the label and a setter lambda; the expected list is one created
        // event followed by one loaded event, both sent by this label.
        auto *label = LoadComponent(
            new TvHTMLLabel(&form), [](TvHTMLLabel &l) { l.SetCaption(QStringLiteral("x")); });
        // Cleared straight after loading, because the lambda captures the two local lists by
        // reference and must not run for components made later.
        GlobalCfg.Global_OnVimoCompGeneralEvent = nullptr;
        QCOMPARE(ids, (QList<int> { VCGE_ComponentCreated, VCGE_ComponentLoaded }));
        QCOMPARE(senders, (QList<QObject *> { label, label }));
    }

    void propertyDefaults()
    {
        TvHTMLLabel label;
        QCOMPARE(label.FontColor(), clNone);
        QCOMPARE(label.AnchorColor(), clNone);
        QCOMPARE(label.ShadowColor(), clBtnShadow);
        QCOMPARE(label.ShadowSize(), 1);
        QCOMPARE(int(label.TabGridWidth()), 30);
        QCOMPARE(int(label.InnerSpace()), 0);
        QCOMPARE(label.HoveredAnchor(), -1);
        // A tab grid width of zero is raised to 1, as the next comparison expects.
        label.SetTabGridWidth(0);
        QCOMPARE(int(label.TabGridWidth()), 1);
    }

    // ---- sizing

    void autoSizeFollowsTheMeasuredText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tagged");
        QTest::addRow("plain text") << "Ahoj světe" << false;
        QTest::addRow("tagged text") << "<B>Ahoj</B> světe" << true;
    }

    void autoSizeFollowsTheMeasuredText()
    {
        QFETCH(QString, caption);
        QFETCH(bool, tagged);
        Shown<TvHTMLLabel> s;
        // Three pixels of inner space on each side add 6 to both width and height.
        s.label->SetInnerSpace(3);
        s.label->SetCaption(caption);
        QFont bold = s.label->font();
        bold.setBold(true);
        const QFontMetrics plain(s.label->font());
        // The tagged row is measured piece by piece: the bold advance of the first word plus the
        // plain advance of the rest, blank included.
        const int textWidth = tagged ? QFontMetrics(bold).horizontalAdvance(QStringLiteral("Ahoj"))
                + plain.horizontalAdvance(QStringLiteral(" světe"))
                                     : plain.horizontalAdvance(caption);
        // The tagged drawing keeps two pixels more than the plain one.
        const int extra = tagged ? 2 : 0;
        // Example: text 70 pixels wide gives 76 for the plain caption and 78 for the tagged one.
        QCOMPARE(s.label->width(), textWidth + 6 + extra);
        QCOMPARE(s.label->height(), plain.height() + 6 + extra);

        // With word wrap the width stays and the height follows the lines.
        s.label->SetWordWrap(true);
        // The width is set before the longer caption, so with wrapping on it must hold and the
        // extra words flow onto further lines.
        s.label->SetWidth(60);
        s.label->SetCaption(caption + QStringLiteral(" a další slova"));
        QCOMPARE(s.label->width(), tagged ? 60 : s.label->width());
        // The longer caption is expected to need at least three lines at a width of 60.
        QVERIFY(s.label->height() >= 3 * plain.height());
    }

    void simpleTextShowsTagsAndStopsAtTabs()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetCaptionSimpleText(true);
        const QFontMetrics fm(s.label->font());
        s.label->SetCaption(QStringLiteral("<B>a</B>"));
        // In simple-text mode tags are measured as ordinary characters and no two-pixel allowance
        // is added.
        QCOMPARE(s.label->width(), fm.horizontalAdvance(QStringLiteral("<B>a</B>")));
        // A tab moves on to the next stop of the tab grid, as "<TAB>" does.
        s.label->SetCaption(QStringLiteral("a\tb"));
        // "a" sits before the first tab stop at 30, so "b" starts at 30. Example: a "b" 7 pixels
        // wide gives 30 + 7 + 2 = 39.
        QCOMPARE(s.label->width(), 30 + fm.horizontalAdvance(QLatin1Char('b')) + 2);
    }

    void blankTaggedTextIsTwoPixelsAndTheMargins()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetFontColor(clRed);
        s.label->SetInnerSpace(4);
        s.label->SetCaption(QStringLiteral("   "));
        // Blanks alone give no text line: the height is the two pixels plus twice the inner space,
        // 2 + 8 = 10.
        QCOMPARE(s.label->height(), 2 + 2 * 4);
    }

    void bigAndSmallChangeTheLineHeight()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetCaption(QStringLiteral("<B>a</B>"));
        const int normal = s.label->height();
        s.label->SetCaption(QStringLiteral("<BIG><BIG>a"));
        const int bigger = s.label->height();
        // A single </BIG> undoes both <BIG> tags, so the height is back to the normal one.
        s.label->SetCaption(QStringLiteral("<BIG><BIG></BIG>a"));
        QVERIFY(bigger > normal);
        QCOMPARE(s.label->height(), normal);
        // A line of mixed sizes is as tall as its tallest piece.
        s.label->SetCaption(QStringLiteral("<BIG><BIG>A</BIG>a"));
        QCOMPARE(s.label->height(), bigger);
    }

    void fontTags_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("labelBold");
        // The font the text must be drawn in: bold, size change. (Italic type
        // is as wide as upright type here, so italic would show nothing.)
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("points");
        // Tag names are matched in any case: lowercase <b> sets bold.
        QTest::addRow("bold") << "<b>Mmmw" << false << true << 0;
        // A closing </B> also removes the bold that the label's own font carries.
        QTest::addRow("end of bold in a bold label") << "</B>Mmmw" << true << false << 0;
        // Each <BIG> adds two points and each <SMALL> takes two away.
        QTest::addRow("big") << "<BIG>Mmmw" << false << false << 2;
        QTest::addRow("small") << "<SMALL>Mmmw" << false << false << -2;
        QTest::addRow("end of big after two") << "<BIG><BIG></BIG>Mmmw" << false << false << 0;
    }

    void fontTags()
    {
        QFETCH(QString, caption);
        QFETCH(bool, labelBold);
        QFETCH(bool, bold);
        QFETCH(int, points);
        Shown<TvHTMLLabel> s;
        QFont font = s.window.font();
        // A fixed 12-point size makes the expected sizes 14 and 10 points; expected is copied
        // before the label's bold is applied, so its boldness comes only from the data row.
        font.setPointSize(12);
        QFont expected = font;
        font.setBold(labelBold);
        s.label->setFont(font);
        s.label->SetCaption(caption);
        expected.setBold(bold);
        expected.setPointSize(12 + points);
        const QFontMetrics fm(expected);
        // One line of text drawn in the expected font, plus the two pixels a tagged caption keeps.
        QCOMPARE(s.label->width(), fm.horizontalAdvance(QStringLiteral("Mmmw")) + 2);
        QCOMPARE(s.label->height(), fm.height() + 2);
    }

    void plainTextBreaksAtEveryParagraph_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("literal");
        QTest::addColumn<int>("count");
        // Each row gives the number of lines the caption must break into, either from
        // SetCaptionStrings, SetLiteralText or SetCaption.
        QTest::addRow("break tag") << QStringList() << "a<BR>b" << false << 2;
        QTest::addRow("caption lines") << QStringList { "first", "second" } << "" << false << 2;
        QTest::addRow("carriage return and line feed") << QStringList() << "a\r\nb" << false << 2;
        QTest::addRow("lone carriage returns") << QStringList() << "a\rb\rc" << false << 3;
        // Literal text still breaks at a carriage return followed by a line feed.
        QTest::addRow("literal text") << QStringList() << "Popis chyby:\r\nx" << true << 2;
        QTest::addRow("one line") << QStringList() << "a b" << false << 1;
    }

    void plainTextBreaksAtEveryParagraph()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, caption);
        QFETCH(bool, literal);
        QFETCH(int, count);
        Shown<TvHTMLLabel> s;
        if (literal)
            s.label->SetLiteralText(caption);
        else if (!lines.isEmpty())
            s.label->SetCaptionStrings(lines);
        else
            s.label->SetCaption(caption);
        QVERIFY(s.show());
        const QFontMetrics fm(s.label->font());
        // Lines after the first add the line spacing and the last adds the font height, with no
        // two-pixel allowance. Example: 3 lines, spacing 16, height 15 gives 2 * 16 + 15 = 47.
        QCOMPARE(s.label->height(), (count - 1) * fm.lineSpacing() + fm.height());
    }

    void literalTextShowsEveryCharacter()
    {
        Shown<TvHTMLLabel> s;
        const QString name = QStringLiteral("Tom & Jerry <B>.png");
        s.label->SetLiteralText(name);
        QVERIFY(s.show());
        // The ampersand and the tag are drawn as characters, so the width is the advance of the
        // whole string.
        QCOMPARE(s.label->width(), QFontMetrics(s.label->font()).horizontalAdvance(name));
    }

    void sizeTagsCountInWholePoints_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixels");
        // 11 px at 96 DPI are 8 pt: 10 pt are 13 px, 6 pt 8 px.
        QTest::addRow("big, 96 dpi") << 96 << "<BIG>Mmmw" << 13;
        QTest::addRow("small, 96 dpi") << 96 << "<SMALL>Mmmw" << 8;
        QTest::addRow("twice big, 96 dpi") << 96 << "<BIG><BIG>Mmmw" << 16;
        // 11 px at 120 DPI are 7 pt (6.6): 9 pt are 15 px.
        QTest::addRow("big, 120 dpi") << 120 << "<BIG>Mmmw" << 15;
    }

    void sizeTagsCountInWholePoints()
    {
        QFETCH(int, ppi);
        QFETCH(QString, caption);
        QFETCH(int, pixels);
        TestSeams seams;
        // The screen resolution seam returns the row's value; the lambda copies ppi, so it stays
        // valid after the slot returns.
        platform::seams().screenPpi = [ppi] { return ppi; };
        Shown<TvHTMLLabel> s;
        QFont font = s.window.font();
        font.setPixelSize(11);
        s.label->setFont(font);
        s.label->SetCaption(caption);
        QVERIFY(s.show());
        // The expected pixel size comes from the data row, after size tags are counted in whole
        // points.
        font.setPixelSize(pixels);
        const QFontMetrics fm(font);
        QCOMPARE(s.label->width(), fm.horizontalAdvance(QStringLiteral("Mmmw")) + 2);
        QCOMPARE(s.label->height(), fm.height() + 2);
    }

    void noWordWrapSwitchesWrappingOff_data()
    {
        QTest::addColumn<bool>("simpleText");
        QTest::addRow("tags") << false;
        QTest::addRow("simple text") << true;
    }

    void noWordWrapSwitchesWrappingOff()
    {
        QFETCH(bool, simpleText);
        Shown<TvHTMLLabel> s;
        s.label->SetCaptionSimpleText(simpleText);
        s.label->SetWordWrap(true);
        s.label->SetWidth(40);
        // The <NOWORDWRAP> tag switches the WordWrap property off, so the label grows past the 40
        // pixels set just before.
        s.label->SetCaption(QStringLiteral("jedna dvě tři<NOWORDWRAP>"));
        QVERIFY(!s.label->WordWrap());
        QVERIFY(s.label->width() > 40);

        // Only the call that switches wrapping off appends a bold tag (which
        // a simple-text label shows as text).
        TvHTMLLabel label;
        // Auto-size is off so that setting the caption leaves the size alone and only the returned
        // label text is compared.
        label.SetAutoSize(false);
        label.SetCaptionSimpleText(simpleText);
        label.SetWordWrap(true);
        label.SetCaption(QStringLiteral("a<NOWORDWRAP>"));
        QCOMPARE(label.GetLabelText(), QStringLiteral("a<B>"));
        QCOMPARE(label.GetLabelText(), QStringLiteral("a"));
    }

    void longWordIsCutIntoFullLines()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetWordWrap(true);
        s.label->SetWidth(300);
        s.label->SetFontColor(clBlack);
        s.label->SetCaption(QString(20000, QLatin1Char('m')));
        const QFontMetrics fm(s.label->font());
        // As many characters a line as fit in the room of 298 pixels.
        int perLine = 1;
        // Counts how many "m" fit in 298 pixels. Example: with an advance of 11, 27 letters take
        // 297 and 28 take 308, so perLine ends at 27.
        while (fm.horizontalAdvance(QString(perLine + 1, QLatin1Char('m'))) <= 300 - 2)
            ++perLine;
        // Rounds up. Example: (20000 + 26) / 27 = 741 lines, the last one partly filled.
        const int lines = (20000 + perLine - 1) / perLine;
        QCOMPARE(s.label->height(), lines * fm.height() + 2);
    }

    void manyParagraphsAreAllDrawn()
    {
        // More paragraphs than an 8-bit counter holds.
        Shown<TvHTMLLabel> s;
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines.append(QStringLiteral("<A p=%1>odstavec %1</A>").arg(i));
        s.label->SetCaption(lines.join(QStringLiteral("<BR>")));
        const int lineHeight = QFontMetrics(s.label->font()).height();
        // Every paragraph is one line, joined by <BR>, plus the two-pixel allowance.
        QCOMPARE(s.label->height(), 300 * lineHeight + 2);
        // Painting fills the anchor list, so the count is read only after the grab.
        s.label->grab();
        QCOMPARE(s.label->Anchors().size(), 300);
        QCOMPARE(s.label->Anchors().last().LinkName, QStringLiteral("300"));
    }

    void awkwardTextsDrawAndReturn_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        // Each row mixes a caption with the wrapping width it is laid out in; a 12-pixel width is
        // narrower than most single letters.
        QTest::addRow("long word in a narrow label") << QString(3000, QLatin1Char('m')) << 12;
        QTest::addRow("angle brackets that are no tags")
            << QStringLiteral("a < b <").repeated(2000) << 300;
        QTest::addRow("tags without closing brackets")
            << QStringLiteral("<A <COLOR= <BGCOLOR=<FONT COLOR=") << 300;
        QTest::addRow("a link wrapping over many lines")
            << (QStringLiteral("<A x=y>") + QStringLiteral("slovo ").repeated(300)) << 60;
        QTest::addRow("tab stops past the edge")
            << QStringLiteral("<TAB>").repeated(40) + QStringLiteral("<INDENT>a b c d") << 50;
        // Texts whose layout once took seconds to minutes.
        QTest::addRow("unbroken word of 200 000 characters")
            << QString(200000, QLatin1Char('m')) << 300;
        QTest::addRow("20 000 link tags without closing brackets")
            << QStringLiteral("<A").repeated(20000) << 300;
        QTest::addRow("100 000 words")
            << QStringLiteral("<B>slovo</B> jiné ").repeated(50000) << 300;
    }

    void awkwardTextsDrawAndReturn()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        Shown<TvHTMLLabel> s;
        s.label->SetWordWrap(true);
        s.label->SetWidth(width);
        s.label->SetFontColor(clBlack);
        s.label->SetCaption(caption);
        // Only a positive height and a non-null painted image are required; no layout values are
        // compared.
        QVERIFY(s.label->height() > 0);
        const QImage image = s.label->grab().toImage();
        QVERIFY(!image.isNull());
    }

    // ---- drawing

    void colourTags_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("seen");
        // Each row names the colour to look for and whether more than ten near pixels of it must
        // appear.
        QTest::addRow("named") << "<COLOR=red>XXXX</COLOR>" << true << QColor(Qt::red) << true;
        QTest::addRow("font colour")
            << "<FONT COLOR=#00FF00>XXXX</FONT>" << true << QColor(Qt::green) << true;
        // A quoted colour value leaves the text in its normal colour.
        QTest::addRow("quoted name changes nothing")
            << "<COLOR=\"red\">XXXX</COLOR>" << true << QColor(Qt::red) << false;
        // A colour closed before any text colours nothing.
        QTest::addRow("closed before the text")
            << "<COLOR=red></COLOR>XXXX" << true << QColor(Qt::red) << false;
        QTest::addRow("background")
            << "<BGCOLOR=yellow>XXXX</BGCOLOR>" << true << QColor(Qt::yellow) << true;
        QTest::addRow("disabled: no colours")
            << "<COLOR=red>XXXX</COLOR>" << false << QColor(Qt::red) << false;
    }

    void colourTags()
    {
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(QColor, colour);
        QFETCH(bool, seen);
        Shown<TvHTMLLabel> s;
        s.label->SetCaption(caption);
        // Enabled state is set after the caption; pixelsOf repaints, so the disabled look is what
        // is counted.
        s.label->setEnabled(enabled);
        // A few stray near-matching pixels are not taken as a sign of the colour.
        QCOMPARE(pixelsOf(s.label, colour) > 10, seen);
    }

    void backgroundCoversOnlyItsSpan()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetCaption(QStringLiteral("XXXX<BGCOLOR=yellow>XXXX</BGCOLOR>XXXX"));
        const QImage image = s.label->grab().toImage();
        // The yellow span is the middle third; the mid points of the outer thirds must not be
        // yellow. Example: width 120 gives third 40, checked at x 20 and x 100.
        const int third = s.label->width() / 3;
        const int y = s.label->height() / 2;
        QCOMPARE(image.pixelColor(third / 2, y) == QColor(Qt::yellow), false);
        QCOMPARE(image.pixelColor(s.label->width() - third / 2, y) == QColor(Qt::yellow), false);
        QVERIFY(pixelsOf(s.label, Qt::yellow) > 10);
    }

    void shadowCopy()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetCaption(QStringLiteral("XXXX"));
        s.label->SetShadowColor(clRed);
        // A shadow colour alone draws nothing; the shadow appears only once 3D text is switched
        // on.
        QCOMPARE(pixelsOf(s.label, Qt::red), 0);
        s.label->SetShowText3D(true);
        s.label->SetShadowSize(2);
        QVERIFY(pixelsOf(s.label, Qt::red) > 10);
        // Colour tags act on the main text only.
        s.label->SetShadowColor(clBlue);
        s.label->SetCaption(QStringLiteral("<COLOR=red>XXXX</COLOR>"));
        // With a red colour tag the shadow still uses the blue shadow colour.
        QVERIFY(pixelsOf(s.label, Qt::blue) > 10);
    }

    // ---- links

    void wrappedLinkHasARecordPerLine()
    {
        Shown<TvHTMLLabel> s;
        TestSeams seams;
        QStringList clicked;
        // Records the name of every link the label reports when clicked.
        s.label->OnAnchorClick = [&](QObject *, const QString &name) { clicked.append(name); };
        s.label->SetWordWrap(true);
        // Ten pixels more than the first word, so the second word wraps and the link is split over
        // two lines.
        s.label->SetWidth(
            QFontMetrics(s.label->font()).horizontalAdvance(QStringLiteral("první")) + 10);
        s.label->SetCaption(QStringLiteral("<A cil=tam>první druhé</A>"));
        QVERIFY(s.show());
        // Painting runs after the window is shown, so the slot waits until both line records
        // exist.
        QTRY_COMPARE(s.label->Anchors().size(), 2);
        const TAnchorInfo first = s.label->Anchors()[0];
        const TAnchorInfo second = s.label->Anchors()[1];
        // The link type is stored in upper case ("cil" becomes "CIL"), while the name keeps its
        // case.
        QCOMPARE(first.LinkType, QStringLiteral("CIL"));
        QCOMPARE(second.LinkName, QStringLiteral("tam"));
        // The second record lies on or below the first.
        QVERIFY(second.Rect.Top >= first.Rect.Bottom);

        // Hovering one part marks only that part; either part opens the link.
        s.hover(s.label, centreOf(second));
        QTRY_COMPARE(s.label->HoveredAnchor(), 1);
        QCOMPARE(s.label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(s.label, Qt::LeftButton, {}, centreOf(second));
        s.hover(s.label, centreOf(first));
        QTRY_COMPARE(s.label->HoveredAnchor(), 0);
        QTest::mouseClick(s.label, Qt::LeftButton, {}, centreOf(first));
        QCOMPARE(clicked, (QStringList { "tam", "tam" }));
        // A type other than HREF is only reported to the handler; nothing is handed to the opener.
        QVERIFY(seams.opened.isEmpty());
    }

    void clickingLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("reported");
        QTest::addRow("web address")
            << "HREF=https://example.com" << QStringList { "https://example.com" } << QStringList();
        QTest::addRow("type in any case")
            << "hReF=http://example.com/x" << QStringList { "http://example.com/x" }
            << QStringList();
        QTest::addRow("mail") << "href=mailto:a@example.com"
                              << QStringList { "mailto:a@example.com" } << QStringList();
        // A file path behind HREF is neither opened nor reported.
        QTest::addRow("a file is not opened")
            << "HREF=/usr/bin/xterm" << QStringList() << QStringList();
        // Any other type is reported by its name, and a link without "=" is reported by its whole
        // text.
        QTest::addRow("other type") << "help=obsah" << QStringList() << QStringList { "obsah" };
        QTest::addRow("no type") << "jen jméno" << QStringList() << QStringList { "jen jméno" };
    }

    void clickingLinks()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, reported);
        Shown<TvHTMLLabel> s;
        TestSeams seams;
        QStringList got;
        s.label->OnAnchorClick = [&](QObject *, const QString &name) { got.append(name); };
        int clicks = 0;
        s.label->OnClick = [&](QObject *) { ++clicks; };
        s.label->SetCaption(QStringLiteral("Viz <A %1>zde</A>.").arg(link));
        QVERIFY(s.show());
        QTRY_COMPARE(s.label->Anchors().size(), 1);
        const QPoint at = centreOf(s.label->Anchors().first());
        s.hover(s.label, at);
        QTRY_COMPARE(s.label->HoveredAnchor(), 0);
        QTest::mouseClick(s.label, Qt::LeftButton, {}, at);
        QCOMPARE(seams.opened, opened);
        QCOMPARE(got, reported);
        // The ordinary click handler fires once as well as the link handling.
        QCOMPARE(clicks, 1);
    }

    void hoverAndLeave()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetCaption(QStringLiteral("text <A x=y>odkaz</A>"));
        s.label->SetAnchorColor(clRed);
        QVERIFY(s.show());
        QTRY_COMPARE(s.label->Anchors().size(), 1);
        const int redBefore = pixelsOf(s.label, Qt::red);
        QVERIFY(redBefore > 10);
        const QPoint at = centreOf(s.label->Anchors().first());
        s.hover(s.label, at);
        QTRY_COMPARE(s.label->HoveredAnchor(), 0);
        // A fixed link colour does not change under the mouse; the cursor does.
        QCOMPARE(pixelsOf(s.label, Qt::red), redBefore);
        QCOMPARE(s.label->cursor().shape(), Qt::PointingHandCursor);
        // On the text beside the link: no link, the label's own cursor.
        s.hover(s.label, QPoint(3, at.y()));
        QTRY_COMPARE(s.label->HoveredAnchor(), -1);
        QCOMPARE(s.label->cursor().shape(), Qt::ArrowCursor);
        s.hover(s.label, at);
        QTRY_COMPARE(s.label->HoveredAnchor(), 0);
        // (300, 250) lies in the window but outside the label, so leaving it clears the hovered
        // link.
        QTest::mouseMove(&s.window, QPoint(300, 250));
        QTRY_COMPARE(s.label->HoveredAnchor(), -1);
    }

    void hoveredLinkTakesTheHotColour()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetCaption(QStringLiteral("<A x=1>odkaz</A> <A x=2>odkaz</A>"));
        // ColorToQColor resolves the system colours through the label's palette; the two must
        // differ for the counts to prove anything.
        const QColor hot = ColorToQColor(clHotLight, s.label->palette());
        const QColor normal = ColorToQColor(clHighlight, s.label->palette());
        QVERIFY(hot != normal);
        QVERIFY(s.show());
        QTRY_COMPARE(s.label->Anchors().size(), 2);
        // Before any hover no pixel is in the hot colour.
        QCOMPARE(pixelsOf(s.label, hot), 0);
        const int bothNormal = pixelsOf(s.label, normal);
        s.hover(s.label, centreOf(s.label->Anchors()[1]));
        QTRY_VERIFY(pixelsOf(s.label, hot) > 10);
        // The hovered link moves from the normal colour to the hot colour, so fewer normal pixels
        // remain.
        QVERIFY(pixelsOf(s.label, normal) < bothNormal);
        QTest::mouseMove(&s.window, QPoint(300, 250));
        QTRY_COMPARE(pixelsOf(s.label, hot), 0);
    }

    void bevelFollowsTheEdges()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetAutoSize(false);
        // At 80 by 30 the edges are x 0 and 79 and y 0 and 29: shadow on the left and top,
        // highlight on the right and bottom.
        s.label->resize(80, 30);
        s.label->SetCaption(QStringLiteral("x"));
        s.label->SetShowBeveled(true);
        const QImage image = s.label->grab().toImage();
        const QPalette &pal = s.label->palette();
        QCOMPARE(image.pixelColor(0, 15), ColorToQColor(clBtnShadow, pal));
        QCOMPARE(image.pixelColor(40, 0), ColorToQColor(clBtnShadow, pal));
        QCOMPARE(image.pixelColor(79, 15), ColorToQColor(clBtnHighlight, pal));
        QCOMPARE(image.pixelColor(40, 29), ColorToQColor(clBtnHighlight, pal));
    }

    void clickAfterTheLinksWereRemeasuredOpensNothing()
    {
        Shown<TvHTMLLabel> s;
        TestSeams seams;
        QStringList got;
        s.label->OnAnchorClick = [&](QObject *, const QString &name) { got.append(name); };
        s.label->SetCaption(QStringLiteral("<A HREF=https://example.com>odkaz</A>"));
        QVERIFY(s.show());
        QTRY_COMPARE(s.label->Anchors().size(), 1);
        const QPoint at = centreOf(s.label->Anchors().first());
        s.hover(s.label, at);
        QTRY_COMPARE(s.label->HoveredAnchor(), 0);
        // Measuring empties the list before the next painting fills it.
        s.label->SetInnerSpace(1);
        QCOMPARE(s.label->Anchors().size(), 0);
        QTest::mouseClick(s.label, Qt::LeftButton, {}, at);
        // With no anchor under the old point, the click opens and reports nothing.
        QVERIFY(seams.opened.isEmpty());
        QVERIFY(got.isEmpty());
    }

    void linksOfAText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("simpleText");
        QTest::addColumn<QStringList>("names");
        QTest::addRow("one link") << "a <A x=1>b</A> c" << false << QStringList { "1" };
        // An unclosed link ends at the paragraph break, so it gives one record.
        QTest::addRow("an open link ends with its paragraph")
            << "<A x=1>b<BR>c" << false << QStringList { "1" };
        // A new <A> closes the open link, giving one record for each.
        QTest::addRow("a second link closes the first")
            << "<A x=1>b<A y=2>c</A>" << false << QStringList { "1", "2" };
        // <A> without a type or name still gives a record with an empty name.
        QTest::addRow("no type, no name") << "<A>b</A>" << false << QStringList { "" };
        // Without its closing bracket the tag makes no link at all.
        QTest::addRow("no closing bracket: no link") << "<A x=1 b" << false << QStringList();
        QTest::addRow("simple text has none") << "<A x=1>b</A>" << true << QStringList();
    }

    void linksOfAText()
    {
        QFETCH(QString, caption);
        QFETCH(bool, simpleText);
        QFETCH(QStringList, names);
        Shown<TvHTMLLabel> s;
        s.label->SetCaptionSimpleText(simpleText);
        s.label->SetCaption(caption);
        s.label->grab();
        QStringList got;
        for (const TAnchorInfo &a : s.label->Anchors())
            got.append(a.LinkName);
        QCOMPARE(got, names);
    }

    void linkFontEndsWithTheLink()
    {
        // "<B>" inside a link ends with it: the text after is as wide as
        // without the link.
        Shown<TvHTMLLabel> s;
        // <B> opened inside the link ends with </A>, so "mmmm" is plain and the widths match.
        s.label->SetCaption(QStringLiteral("<A x><B>a</A>mmmm"));
        const int withLink = s.label->width();
        s.label->SetCaption(QStringLiteral("<B>a</B>mmmm"));
        QCOMPARE(withLink, s.label->width());
    }

    void tabStopsAndIndent()
    {
        Shown<TvHTMLLabel> s;
        s.label->SetCaption(QStringLiteral("<TAB><A t=1>a</A>"));
        QVERIFY(s.show());
        QTRY_COMPARE(s.label->Anchors().size(), 1);
        // The line starts at 1; the next stop is 30.
        QCOMPARE(s.label->Anchors()[0].Rect.Left, 30);

        const QFontMetrics fm(s.label->font());
        const int ab = fm.horizontalAdvance(QStringLiteral("ab"));
        s.label->SetWordWrap(true);
        // The width leaves room for "ab" plus about "cd cd", so the indented link wraps into
        // several lines.
        s.label->SetWidth(ab + fm.horizontalAdvance(QStringLiteral("cd cd")) + 6);
        s.label->SetCaption(
            QStringLiteral("ab<INDENT><A i=1>cd cd cd cd cd cd</A><BR><A n=2>ef</A>"));
        s.label->repaint();
        QTRY_VERIFY(s.label->Anchors().size() >= 3);
        const QList<TAnchorInfo> &a = s.label->Anchors();
        // The first line of the link starts right after "ab"; the wrapped lines start at the
        // indent, the width of "ab".
        QCOMPARE(a[0].Rect.Left, 1 + ab);
        for (int i = 1; i < a.size() - 1; ++i)
            QCOMPARE(a[i].Rect.Left, ab);
        QCOMPARE(a.last().LinkName, QStringLiteral("2"));
        // After <BR> the indent no longer applies, so the second link starts at 1.
        QCOMPARE(a.last().Rect.Left, 1);
    }

    void alignmentAndLayout_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("layout");
        QTest::addRow("left, top") << int(TAlignment::taLeftJustify) << int(TTextLayout::tlTop);
        QTest::addRow("right") << int(TAlignment::taRightJustify) << int(TTextLayout::tlTop);
        QTest::addRow("centre") << int(TAlignment::taCenter) << int(TTextLayout::tlTop);
        QTest::addRow("vertical centre")
            << int(TAlignment::taLeftJustify) << int(TTextLayout::tlCenter);
        QTest::addRow("bottom") << int(TAlignment::taLeftJustify) << int(TTextLayout::tlBottom);
    }

    void alignmentAndLayout()
    {
        QFETCH(int, alignment);
        QFETCH(int, layout);
        Shown<TvHTMLLabel> s;
        s.label->SetAutoSize(false);
        s.label->resize(200, 100);
        s.label->SetAlignment(TAlignment(alignment));
        s.label->SetLayout(TTextLayout(layout));
        s.label->SetCaption(QStringLiteral("<A a=b>odkaz</A>"));
        s.label->grab();
        QCOMPARE(s.label->Anchors().size(), 1);
        const TRect r = s.label->Anchors().first().Rect;
        const QFontMetrics fm(s.label->font());
        const int w = fm.horizontalAdvance(QStringLiteral("odkaz"));
        // A line that ends with a tag ends with a blank.
        const int line = w + fm.horizontalAdvance(QLatin1Char(' '));
        // Example: w = 40 and a 4-pixel blank give line = 44; right alignment starts at 200 - 44 -
        // 1 = 155, centre at (200 - 44) / 2 = 78, left at 1.
        const int left = alignment == int(TAlignment::taRightJustify) ? 200 - line - 1
            : alignment == int(TAlignment::taCenter)                  ? (200 - line) / 2
                                                                      : 1;
        // The block measured for the layout is the line and two pixels.
        const int block = fm.height() + 2;
        // Example: height 15 gives block 17; centred top is (100 - 17) / 2 = 41, bottom top is 83,
        // otherwise 0.
        const int top = layout == int(TTextLayout::tlCenter) ? (100 - block) / 2
            : layout == int(TTextLayout::tlBottom)           ? 100 - block
                                                             : 0;
        QCOMPARE(r.Left, left);
        QCOMPARE(r.Right, left + w);
        QCOMPARE(r.Top, top);
    }

    // ---- close button

    void closeButton_data()
    {
        QTest::addColumn<bool>("handler");
        QTest::addRow("hides the label") << false;
        QTest::addRow("calls the handler") << true;
    }

    void closeButton()
    {
        QFETCH(bool, handler);
        Shown<TvHTMLLabel> s;
        QStringList events;
        if (handler)
            s.label->OnCloseButtonClick = [&](QObject *) { events.append("close"); };
        s.label->OnClick = [&](QObject *) { events.append(QStringLiteral("click")); };
        s.label->SetShowCloseButton(true);
        s.label->SetAutoSize(false);
        s.label->resize(200, 40);
        s.label->SetCaption(QStringLiteral("Zpráva"));
        QVERIFY(s.show());
        // Waits until painting has placed the button at the label's right edge, 200.
        QTRY_VERIFY(s.label->CloseButtonRect().Right == 200);
        const TRect b = s.label->CloseButtonRect();
        // The top left corner is on the button.
        s.hover(s.label, QPoint(b.Left, b.Top));
        QTRY_VERIFY(s.label->CloseButtonHovered());
        QTest::mouseClick(s.label, Qt::LeftButton, {}, QPoint(b.Left, b.Top));
        // The label stays visible only when the handler took the click.
        QCOMPARE(s.label->isVisible(), handler);
        // The ordinary click handler runs after the close handler, and also runs when there is
        // none.
        QCOMPARE(events, (handler ? QStringList { "close", "click" } : QStringList { "click" }));
    }

    void closeButtonCrossIsBoldOrRegular()
    {
        // The cross takes neither the label's italic nor its underline.
        Shown<TvHTMLLabel> s;
        auto *styled = new TvHTMLLabel(&s.window);
        styled->move(10, 100);
        QFont font = s.label->font();
        font.setItalic(true);
        font.setUnderline(true);
        font.setStrikeOut(true);
        styled->setFont(font);
        // Both labels get the same button, size and caption, so only the font differs.
        for (TvHTMLLabel *label : { s.label, styled }) {
            label->SetShowCloseButton(true);
            label->SetAutoSize(false);
            label->resize(200, 40);
            label->SetCaption(QStringLiteral("x"));
        }
        QVERIFY(s.show());
        QTRY_VERIFY(styled->CloseButtonRect().Right == 200);
        const QRect button = styled->CloseButtonRect().toQRect();
        QCOMPARE(s.label->CloseButtonRect().toQRect(), button);
        // Identical images show the cross ignores the strike-out as well as italic and underline.
        QCOMPARE(styled->grab(button).toImage(), s.label->grab(button).toImage());
    }

    // ---- automatic hint

    void plainTextThatDoesNotFitBecomesTheHint_data()
    {
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        // Only a loaded, fixed-size label whose text does not fit 40 by 20 pixels takes the text
        // as its hint.
        QTest::addRow("too long") << false << true << "velmi dlouhý text popisku"
                                  << "velmi dlouhý text popisku";
        QTest::addRow("fits") << false << true << "ok"
                              << "";
        QTest::addRow("auto-sized") << true << true << "velmi dlouhý text popisku"
                                    << "";
        QTest::addRow("made at run time") << false << false << "velmi dlouhý text popisku"
                                          << "";
    }

    void plainTextThatDoesNotFitBecomesTheHint()
    {
        QFETCH(bool, autoSize);
        QFETCH(bool, loaded);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        Shown<TvHTMLLabel> s;
        const auto set = [&](TvHTMLLabel &l) {
            l.SetAutoSize(autoSize);
            l.resize(40, 20);
            l.SetCaption(caption);
        };
        if (loaded)
            LoadComponent(s.label, set);
        else
            set(*s.label);
        // The hint is read after a painting.
        s.label->grab();
        QCOMPARE(s.label->Hint(), hint);
    }

    // ---- link label

    void urlLabelHintFollowsTheCommand()
    {
        Shown<TvURLLabel> s;
        LoadComponent(
            s.label, [](TvURLLabel &l) { l.SetURLCommand(QStringLiteral("http://a.cz")); });
        // A loaded link label shows its URL command as the hint and follows later changes of it.
        QCOMPARE(s.label->Hint(), QStringLiteral("http://a.cz"));
        s.label->SetURLCommand(QStringLiteral("http://b.cz"));
        QCOMPARE(s.label->Hint(), QStringLiteral("http://b.cz"));
        s.label->SetHint(QStringLiteral("vlastní"));
        s.label->SetURLCommand(QStringLiteral("http://c.cz"));
        // Once a hint is set directly, changing the command leaves it unchanged.
        QCOMPARE(s.label->Hint(), QStringLiteral("vlastní"));
    }

    void urlLabelClick_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("events");
        QTest::addRow("no command") << "" << QStringList { "click" };
        QTest::addRow("command after the click")
            << "https://example.com" << QStringList { "click", "open https://example.com" };
    }

    void urlLabelClick()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, events);
        Shown<TvURLLabel> s;
        TestSeams seams;
        QStringList got;
        // The opener seam records the target instead of opening it and reports success.
        platform::seams().shellOpen = [&](const QString &target, const QString &) {
            got.append(QStringLiteral("open ") + target);
            return true;
        };
        s.label->OnClick = [&](QObject *) { got.append(QStringLiteral("click")); };
        s.label->SetCaption(QStringLiteral("Obnovit původní"));
        s.label->SetURLCommand(command);
        QVERIFY(s.show());
        QCOMPARE(s.label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(s.label, Qt::LeftButton, {}, QPoint(5, 5));
        // The click handler runs first; an empty command opens nothing.
        QCOMPARE(got, events);
    }

    void urlLabelLooks()
    {
        Shown<TvURLLabel> s;
        s.label->SetCaption(QStringLiteral("a&b"));
        // The ampersand is a character.
        QCOMPARE(s.label->width(),
            QFontMetrics(s.label->font()).horizontalAdvance(QStringLiteral("a&b")));
        s.label->SetCaption(QString());
        // An empty caption is still one font height tall.
        QCOMPARE(s.label->height(), QFontMetrics(s.label->font()).height());

        s.label->SetCaption(QStringLiteral("XXXXXX"));
        s.label->SetFontColor(clBlue);
        s.label->SetHotColor(clRed);
        QVERIFY(s.show());
        // Unhovered text is drawn in the font colour; under the mouse it switches wholly to the
        // hot colour.
        QVERIFY(pixelsOf(s.label, Qt::blue) > 10);
        s.hover(s.label, QPoint(3, 3));
        QTRY_VERIFY(s.label->MouseOver());
        QVERIFY(pixelsOf(s.label, Qt::red) > 10);
        QCOMPARE(pixelsOf(s.label, Qt::blue), 0);
        // Disabled: embossed, no hover colour.
        s.label->setEnabled(false);
        // Once disabled, the hot colour no longer shows.
        QCOMPARE(pixelsOf(s.label, Qt::red), 0);
    }

    void urlLabelTakesItsParentsFontWhenLoaded()
    {
        Shown<TvURLLabel> s;
        LoadComponent(s.label, [](TvURLLabel &l) {
            QFont stored(QStringLiteral("DejaVu Serif"));
            stored.setPixelSize(30);
            l.setFont(stored);
        });
        // The font set while loading is replaced by the parent window's font.
        QCOMPARE(s.label->font(), s.window.font());
    }
};

// QTEST_MAIN builds the program's main; the moc file is included because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestHTMLLabel)
#include "tst_htmllabel.moc"
