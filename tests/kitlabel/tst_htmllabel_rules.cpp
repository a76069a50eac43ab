/*
 * Checks the label's text rules through table-driven Qt tests. Each `_data` slot declares columns
 * and adds named rows, and QtTest then runs the matching slot once per row. That slot fetches the
 * row and calls one free function from `vHTMLLabel.h`. The slots share no state. Parameter lookups
 * are lambdas over the row's own data, so every row stands alone and needs no widget.
 */
#include "vHTMLLabel.h"

#include <QtTest>

// The tag label's rules as plain functions: text preparation, tag scanning,
// colours, link records, wrapping and tab stops.

using Params = QMap<QString, QString>;

// A test slot is paired with its `_data` slot by name. `Q_OBJECT` plus the `.moc` include at the
// end are what let QtTest find the private slots.
class TestHTMLLabelRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows give the input lines, the caption, the two flags and a parameter map. They also give
    // the expected prepared text and the no-wrap flag, which together cover substitution, tag
    // rewriting and paragraph breaks.
    void prepareText_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("skipEnter");
        QTest::addColumn<bool>("simpleText");
        QTest::addColumn<Params>("params"); // none: no handler
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noWordWrap");

        // An empty map answers every lookup with an empty string, so rows using it show what a
        // parameter becomes when nothing supplies a value.
        const Params none;
        QTest::addRow("caption") << QStringList() << "abc" << false << false << none << "abc"
                                 << false;
        // The lines here hold only blanks, so the caption is used instead. The next row shows that
        // a trailing blank line is dropped and the rest are joined with `\r`.
        QTest::addRow("blank lines give the caption")
            << QStringList { " ", "\t", "" } << "abc" << false << false << none << "abc" << false;
        QTest::addRow("lines are paragraphs")
            << QStringList { "a", "b", "  " } << "x" << false << false << none << "a\rb" << false;
        QTest::addRow("parameter") << QStringList() << "Ahoj <VAR>jmeno</VAR>!" << false << false
                                   << Params { { "jmeno", "Petr" } } << "Ahoj Petr!" << false;
        // The tag name matches in any case, but the name between the tags is passed exactly as
        // written. So `<var> x </Var>` asks for `" x "` and gets 1, while `<VAR>x</VAR>` gets 2.
        QTest::addRow("parameter in any case, name untrimmed")
            << QStringList() << "<var> x </Var>|<VAR>x</VAR>" << false << false
            << Params { { " x ", "1" }, { "x", "2" } } << "1|2" << false;
        // The inserted value loses its own `<VAR>` tags but keeps their content, and it is not
        // searched again. So `y` appears as text instead of turning into `!`.
        QTest::addRow("a value cannot substitute again")
            << QStringList() << "a<VAR>x</VAR>b" << false << false
            << Params { { "x", "<VAR>y</VAR>" }, { "y", "!" } } << "ayb" << false;
        QTest::addRow("unclosed parameter stays") << QStringList() << "a<VAR>b" << false << false
                                                  << Params { { "b", "?" } } << "a<VAR>b" << false;
        QTest::addRow("no handler: parameter vanishes")
            << QStringList() << "a<VAR>x</VAR>b" << false << false << none << "ab" << false;
        // Every `<NoWordWrap>` tag is removed whatever its case, and the flag is set once any is
        // found.
        QTest::addRow("no word wrap") << QStringList() << "a<NoWordWrap>b<NOWORDWRAP>" << false
                                      << false << none << "ab" << true;
        QTest::addRow("tab becomes a tag")
            << QStringList() << "a\tb" << false << false << none << "a<TAB>b" << false;
        // With simple text, the tab stays a character and `<B>` stays text instead of being read
        // as a tag.
        QTest::addRow("simple text keeps its tab")
            << QStringList() << "a\tb<B>" << false << true << none << "a\tb<B>" << false;
        QTest::addRow("line break tag")
            << QStringList() << "a<br>b<BR>c" << false << false << none << "a\rb\rc" << false;
        // A `\r` survives as the paragraph break, while each `\n` is removed. So `"a\r\nb\nc"`
        // becomes `"a\rbc"`.
        QTest::addRow("line feeds dropped")
            << QStringList() << "a\r\nb\nc" << false << false << none << "a\rbc" << false;
        // With skip enter set, lines are joined with a blank instead of `\r`. A line that ends in
        // a break tag still breaks, as the next row shows.
        QTest::addRow("skip enter joins lines")
            << QStringList { "a", "b" } << "" << true << false << none << "a b" << false;
        QTest::addRow("skip enter keeps a break tag at a line's end") << QStringList { "a<BR>", "b",
            "c" } << "" << true << false << none << "a\rb c" << false;
        // An empty paragraph is written as a single blank. A leading break therefore gives `"
        // \r"`, and each extra break between text adds another `" \r"`.
        QTest::addRow("leading break")
            << QStringList() << "<BR>a" << false << false << none << " \ra" << false;
        QTest::addRow("two breaks give a blank paragraph")
            << QStringList() << "a<BR><BR>b" << false << false << none << "a\r \rb" << false;
        QTest::addRow("three breaks")
            << QStringList() << "a<BR><BR><BR>b" << false << false << none << "a\r \r \rb" << false;
        // Even with simple text on, parameters are filled in and `<BR>` becomes `\r`. Only the
        // other tags stay literal.
        QTest::addRow("simple text still breaks and fills in")
            << QStringList() << "<B><VAR>v</VAR><BR>x" << false << true << Params { { "v", "1" } }
            << "<B>1\rx" << false;
    }

    void prepareText()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, caption);
        QFETCH(bool, skipEnter);
        QFETCH(bool, simpleText);
        QFETCH(Params, params);
        QFETCH(QString, text);
        QFETCH(bool, noWordWrap);
        // `value()` returns a null string for an unknown name, which is how the no-handler rows
        // make a parameter vanish.
        const auto parameter = [&params](const QString &name) { return params.value(name); };
        const TPreparedText prepared
            = PrepareLabelText(lines, caption, skipEnter, simpleText, parameter);
        QCOMPARE(prepared.Text, text);
        QCOMPARE(prepared.NoWordWrap, noWordWrap);
    }

    // `calls` is how many times the handler must be asked. It shows that a `<VAR>` pair rebuilt
    // inside an inserted value is not looked up again.
    void parameterValueStartsNoSubstitution_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("calls");
        // The value's inner pair `<VAR>R>y</VA</VAR>` loses its tags and keeps `R>y</VA`. Joined
        // with the outer `<VA` and `R>`, that spells `<VAR>y</VAR>`, which is left as text after a
        // single lookup.
        QTest::addRow("value rebuilds the tag") << "<VAR>x</VAR>"
                                                << "<VA<VAR>R>y</VA</VAR>R>"
                                                << "<VAR>y</VAR>" << 1;
        // Scanning resumes after the inserted value, so the rebuilt tag is skipped but the second
        // real parameter is still asked for, giving two calls.
        QTest::addRow("value rebuilds it before a second parameter")
            << "<VAR>x</VAR>-<VAR>z</VAR>"
            << "<VA<VAR>R>y</VA</VAR>R>"
            << "<VAR>y</VAR>-<VAR>y</VAR>" << 2;
    }

    void parameterValueStartsNoSubstitution()
    {
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(int, calls);
        int asked = 0;
        // Bounded, so that a label that substitutes again fails rather than hangs.
        const auto parameter = [&](const QString &) { return ++asked > 10 ? QString() : value; };
        const TPreparedText prepared = PrepareLabelText({}, caption, false, false, parameter);
        QCOMPARE(prepared.Text, text);
        // Comparing the count proves that each original parameter was looked up exactly once.
        QCOMPARE(asked, calls);
    }

    // `position` is 1-based, with 0 meaning no tag. `"ab<b>c"` has `<` at index 2, so it expects
    // 3. The `tag` column is the kind `MatchHTMLTag` reads at that point.
    void findTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("tag");
        QTest::addRow("bold in lower case") << "ab<b>c" << false << 3 << int(htBold);
        // The unknown `<P>` is skipped as text, so the first tag found is `<i>` at 1-based
        // position 5.
        QTest::addRow("unknown tag is text") << "<P>x<i>" << false << 5 << int(htItalic);
        QTest::addRow("font without colour is text") << "<FONT x>" << false << 0 << int(htNone);
        QTest::addRow("font colour") << "<Font Color=red>" << false << 1 << int(htFontColor);
        // Any tag starting `<A` counts as a link, so `<ABC>` matches as an anchor.
        QTest::addRow("any text after <A opens a link") << "x<ABC>" << false << 2 << int(htAnchor);
        QTest::addRow("background end") << "</bgcolor>" << false << 1 << int(htBgColorEnd);
        QTest::addRow("indent") << ".<INDENT>" << false << 2 << int(htIndent);
        QTest::addRow("no tag") << "a < b > c" << false << 0 << int(htNone);
        QTest::addRow("simple text: tags are text") << "<B>x" << true << 0 << int(htNone);
        // In simple text only the tab is a stop. It sits at index 3, so the expected position is
        // 4.
        QTest::addRow("simple text: a tab is a stop") << "<B>\tx" << true << 4 << int(htTab);
    }

    void findTags()
    {
        QFETCH(QString, text);
        QFETCH(bool, simple);
        QFETCH(int, position);
        QFETCH(int, tag);
        QCOMPARE(FindFirstHTMLTag(text, simple), position);
        // Converts back to a 0-based offset for `MatchHTMLTag`. With no tag the whole text is
        // passed, and it must also read as `htNone`.
        const QString from = position ? text.mid(position - 1) : text;
        QCOMPARE(int(MatchHTMLTag(from, simple)), tag);
    }

    // `TakeTagParam` returns the text between the tag name (its first `tagLength` characters) and
    // the first `>`. It also cuts that text and the `>` out of the string in place.
    void tagParameter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tagLength");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("rest");
        QTest::addRow("colour") << "<COLOR=red>abc" << 7 << "red"
                                << "<COLOR=abc";
        QTest::addRow("untrimmed") << "<COLOR= \"red\">x" << 7 << " \"red\""
                                   << "<COLOR=x";
        // Only the first `>` ends the parameter: `"<A x>y>z"` with length 2 gives `" x"` and
        // leaves `"<Ay>z"`.
        QTest::addRow("first closing bracket") << "<A x>y>z" << 2 << " x"
                                               << "<Ay>z";
        // Without a closing bracket, nothing is taken and the text is left unchanged.
        QTest::addRow("no closing bracket") << "<COLOR=red abc" << 7 << ""
                                            << "<COLOR=red abc";
    }

    void tagParameter()
    {
        QFETCH(QString, text);
        QFETCH(int, tagLength);
        QFETCH(QString, param);
        QFETCH(QString, rest);
        QCOMPARE(TakeTagParam(text, tagLength), param);
        QCOMPARE(text, rest);
    }

    // `known` says whether `TagColor` returns a value. The colour is compared as an int against
    // `RGBColor` or a named constant.
    void tagColours_data()
    {
        QTest::addColumn<QString>("param");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("colour");
        // The digits after `#` are read as one hexadecimal number in RRGGBB order, not as a
        // three-digit short form. So `F00` is 0x000F00, which is green 15.
        QTest::addRow("three digits are a number") << "#F00" << true << RGBColor(0, 15, 0);
        QTest::addRow("html red") << "#FF0000" << true << RGBColor(255, 0, 0);
        QTest::addRow("html mixed") << "#12abEF" << true << RGBColor(0x12, 0xAB, 0xEF);
        // Only the first six digits are read, so `0000FF99` gives pure blue.
        QTest::addRow("only six digits count") << "#0000FF99" << true << RGBColor(0, 0, 255);
        // A `#` value always counts as known, but if the digits are not plain hexadecimal from
        // start to end, the result is black.
        QTest::addRow("not hexadecimal is black") << "#zz" << true << int(clBlack);
        QTest::addRow("hash alone is black") << "#" << true << int(clBlack);
        QTest::addRow("blank before the digits is black") << "# F0" << true << int(clBlack);
        QTest::addRow("0x before the digits is black") << "#0x10" << true << int(clBlack);
        QTest::addRow("sign before the digits is black") << "#+F0" << true << int(clBlack);
        QTest::addRow("digits then other characters are black") << "#F0 " << true << int(clBlack);
        QTest::addRow("named") << "red" << true << int(clRed);
        QTest::addRow("named in any case") << "MoneyGreen" << true << int(clMoneyGreen);
        // A system colour comes back as its own constant and is not resolved to a concrete RGB
        // value.
        QTest::addRow("system colour stays one") << "windowtext" << true << int(clWindowText);
        QTest::addRow("web colour") << "aliceblue" << true << RGBColor(240, 248, 255);
        QTest::addRow("web colour with its prefix")
            << "WebAliceBlue" << true << RGBColor(240, 248, 255);
        // Named colours are checked before web colours, so `gray` gives `clGray` and not the web
        // shade.
        QTest::addRow("named wins over web") << "gray" << true << int(clGray);
        // `TagColor` neither trims nor strips quotes, so an untrimmed parameter such as the one
        // `TakeTagParam` returns is rejected.
        QTest::addRow("quoted name") << "\"red\"" << false << 0;
        QTest::addRow("blank before name") << " red" << false << 0;
        QTest::addRow("unknown") << "reddish" << false << 0;
    }

    void tagColours()
    {
        QFETCH(QString, param);
        QFETCH(bool, known);
        QFETCH(int, colour);
        const std::optional<TColor> c = TagColor(param);
        QCOMPARE(c.has_value(), known);
        if (known)
            QCOMPARE(*c, colour);
    }

    // `AnchorFromParam` splits at the first `=`. The type is trimmed and upper-cased, and the name
    // is trimmed. Without `=`, the whole text is the name and the type is empty.
    void linkRecords_data()
    {
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addRow("name alone") << "BC"
                                    << ""
                                    << "BC";
        QTest::addRow("empty") << ""
                               << ""
                               << "";
        QTest::addRow("trimmed and upper-cased") << " href = x "
                                                 << "HREF"
                                                 << "x";
        // Only the first `=` splits, so `"a=b=c"` gives type `A` and name `b=c`.
        QTest::addRow("second = stays in the name") << "a=b=c"
                                                    << "A"
                                                    << "b=c";
        QTest::addRow("quotes stay") << "href=\"x\""
                                     << "HREF"
                                     << "\"x\"";
    }

    void linkRecords()
    {
        QFETCH(QString, param);
        QFETCH(QString, type);
        QFETCH(QString, name);
        const TAnchorInfo a = AnchorFromParam(param);
        QCOMPARE(a.LinkType, type);
        QCOMPARE(a.LinkName, name);
    }

    // The rectangle is given as left, top, right, bottom. A point counts only when strictly
    // inside, so any point on an edge is outside.
    void linkHitTestIsStrict_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::addRow("left edge") << QPoint(10, 15) << false;
        QTest::addRow("just inside left") << QPoint(11, 15) << true;
        QTest::addRow("right edge") << QPoint(50, 15) << false;
        QTest::addRow("just inside bottom right") << QPoint(49, 19) << true;
        QTest::addRow("top edge") << QPoint(30, 10) << false;
        QTest::addRow("bottom edge") << QPoint(30, 20) << false;
    }

    void linkHitTestIsStrict()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        const TRect r { 10, 10, 50, 20 };
        QCOMPARE(PointInLink(r, point.x(), point.y()), inside);
        TAnchorInfo first;
        first.Rect = { 0, 0, 5, 5 };
        TAnchorInfo second;
        second.Rect = r;
        // `AnchorAt` returns the index of the link holding the point, or -1. The first link's
        // rectangle never holds a test point, so a hit must report index 1.
        QCOMPARE(AnchorAt({ first, second }, point.x(), point.y()), inside ? 1 : -1);
    }

    // Only `http` and `https` with a host, or `mailto`, count as openable, with the scheme matched
    // in any case. File paths, program names and other schemes do not.
    void openableLinks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("openable");
        QTest::addRow("web") << "http://example.com/a?b=c" << true;
        QTest::addRow("secure web in capitals") << "HTTPS://example.com" << true;
        QTest::addRow("mail") << "mailto:someone@example.com" << true;
        QTest::addRow("local file") << "file:///etc/passwd" << false;
        QTest::addRow("plain path") << "/usr/bin/xterm" << false;
        QTest::addRow("program name") << "calc.exe" << false;
        QTest::addRow("script") << "javascript:alert(1)" << false;
        QTest::addRow("other scheme") << "ftp://example.com" << false;
        QTest::addRow("web without host") << "http://" << false;
        QTest::addRow("empty") << "" << false;
    }

    void openableLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, openable);
        QCOMPARE(IsOpenableLink(target), openable);
    }

    // `NextTabStop` gives the next multiple of `grid` strictly after `x`. A point already on a
    // stop moves on, so 30 with grid 30 gives 60, and a grid of 0 is treated as 1.
    void tabStops_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("stop");
        QTest::addRow("from the start") << 0 << 30 << 30;
        QTest::addRow("exactly on a stop moves on") << 30 << 30 << 60;
        QTest::addRow("just before a stop") << 29 << 30 << 30;
        QTest::addRow("grid of one") << 5 << 1 << 6;
        QTest::addRow("grid of zero counts as one") << 5 << 0 << 6;
    }

    void tabStops()
    {
        QFETCH(int, x);
        QFETCH(int, grid);
        QFETCH(int, stop);
        QCOMPARE(NextTabStop(x, grid), stop);
    }

    // `room` is in pixels, and each character is ten pixels wide. `Shown` is what goes on the
    // current line and `Rest` is what moves to the next.
    void wrapping_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("atLineStart");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("rest");
        QTest::addRow("fits") << "ab cd" << 50 << true << "ab cd"
                              << "";
        // Eight characters fit in 80 pixels. The last break before the edge is the blank after
        // `hello`, and that blank is dropped from both parts.
        QTest::addRow("two words, the blank dropped") << "hello world" << 80 << true << "hello"
                                                      << "world";
        // Four characters fit in 45 pixels. At the start of a line a long word is cut there. After
        // other text, the whole word moves on instead.
        QTest::addRow("long word at the start is cut") << "abcdefghij" << 45 << true << "abcd"
                                                       << "efghij";
        QTest::addRow("long word after text moves whole") << "abcdefghij" << 45 << false << ""
                                                          << "abcdefghij";
        QTest::addRow("hyphen kept") << "ab-cd" << 35 << false << "ab-"
                                     << "cd";
        QTest::addRow("slash kept") << "ab/cd" << 35 << true << "ab/"
                                    << "cd";
        // Five characters fit (`a.b.c`). The last break character within them is the second `.`,
        // so `a.b.` is shown.
        QTest::addRow("last break before the edge") << "a.b.cdefg" << 55 << true << "a.b."
                                                    << "cdefg";
        // Only `abc` fits in 35 pixels, yet the `-` right after it is kept on the line,
        // overflowing, while `d` moves on.
        QTest::addRow("break character that does not fit stays") << "abc-d" << 35 << true << "abc-"
                                                                 << "d";
        // At the start of a line, when not even one character fits, the whole piece is shown.
        // After text, it all moves on.
        QTest::addRow("first character too wide at the start") << "xyz" << 5 << true << "xyz"
                                                               << "";
        QTest::addRow("no room after text") << "xyz" << 5 << false << ""
                                            << "xyz";
        // Null and empty pieces give two empty parts whatever the room, even when the room is
        // negative.
        QTest::addRow("null piece, negative room") << QString() << -1 << true << ""
                                                   << "";
        QTest::addRow("empty piece, negative room after text") << "" << -5 << false << ""
                                                               << "";
        QTest::addRow("negative room at the start shows the piece") << "ab" << -5 << true << "ab"
                                                                    << "";
        QTest::addRow("negative room after text moves it on") << "ab" << -5 << false << ""
                                                              << "ab";
    }

    void wrapping()
    {
        QFETCH(QString, piece);
        QFETCH(int, room);
        QFETCH(bool, atLineStart);
        QFETCH(QString, shown);
        QFETCH(QString, rest);
        // Every character ten pixels wide.
        const auto width = [](const QString &s) { return int(s.size()) * 10; };
        const TPieceBreak cut = BreakPiece(piece, room, atLineStart, width);
        QCOMPARE(cut.Shown, shown);
        QCOMPARE(cut.Rest, rest);
    }

    // These are the characters after which a piece may break. Tab, comma and the other listed
    // punctuation are not among them.
    void breakCharacters()
    {
        for (QChar c : QStringLiteral(" ._-/\\@#$&|"))
            QVERIFY2(IsBreakChar(c), qPrintable(QString(c)));
        for (QChar c : QStringLiteral("a,;:!?(\t"))
            QVERIFY2(!IsBreakChar(c), qPrintable(QString(c)));
    }
};

// The tests use no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestHTMLLabelRules)
#include "tst_htmllabel_rules.moc"
