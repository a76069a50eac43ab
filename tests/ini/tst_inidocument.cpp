/*
 * Checks the in-memory INI document: how text is parsed into sections and keys, how names are
 * looked up, and the exact text it writes back. In that text each line ends in CR LF and each
 * section is followed by an empty line. Table rows pair an input with its written form and a set
 * of lookups, where "<default>" as the result marks a key that must not be found. Further cases
 * cover files split at any kind of line break and line breaks inside written names and values
 * turning into blanks. Others cover writing into existing or new sections, and deleting keys and
 * sections while later lookups still find the rest.
 */
#include "inihelpers.h"

#include <QtTest>

struct Lookup
{
    QString section;
    QString name;
    QString expected; // "<default>" when the lookup must give the default
};
using Lookups = QList<Lookup>;
// Registered so that a list of lookups can serve as a QTest data column.
Q_DECLARE_METATYPE(Lookups)

namespace {
// No test value equals this text, so getting it back shows the key was missing.
const QString absent = QStringLiteral("<default>");
}

// The document's rules: how text is parsed, how names are found and how the
// document is written out again.
class TestIniDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsesAndWritesBack_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Lookups>("lookups");

        // Blanks around the brackets, the section name, the key and the value are trimmed, and
        // sections and keys are matched regardless of case.
        QTest::newRow("blanks around header and key")
            << QStringLiteral("  [  Main  ]  \n  Left  =  10  ")
            << crlf({ "[Main]", "Left=10", "" }) << Lookups { { "MAIN", "left", "10" } };
        // A second header that matches an earlier one regardless of case drops its whole block:
        // a=9 and c=3 are lost and a=1 stays, while the section after it is read normally.
        QTest::newRow("repeated header drops its block")
            << QStringLiteral("[Main]\na=1\n[Other]\nb=2\n[MAIN]\na=9\nc=3\n[Third]\nd=4")
            << crlf({ "[Main]", "a=1", "", "[Other]", "b=2", "", "[Third]", "d=4", "" })
            << Lookups { { "Main", "a", "1" }, { "Main", "c", absent }, { "Third", "d", "4" } };
        // Lines starting with a semicolon, empty or blank-only lines and keys before any header
        // are all dropped, so neither x nor ;k can be looked up.
        QTest::newRow("comments, empty lines and lines before the first header vanish")
            << QStringLiteral("x=1\n; note\n\n[S]\n;k=2\n   \n\t\nk=3\n")
            << crlf({ "[S]", "k=3", "" })
            << Lookups { { "S", "x", absent }, { "S", ";k", absent } };
        // Both lines are kept with their own case; a lookup matches either one and gets the first.
        QTest::newRow("first of duplicate names wins")
            << QStringLiteral("[S]\nk=1\nK=2") << crlf({ "[S]", "k=1", "K=2", "" })
            << Lookups { { "s", "K", "1" } };
        // A line without an equals sign is kept, trimmed, but ReadString does not find it.
        QTest::newRow("line without a value")
            << QStringLiteral("[S]\n  just words  \nk = v")
            << crlf({ "[S]", "just words", "k=v", "" })
            << Lookups { { "S", "just words", absent }, { "S", "k", "v" } };
        // Only the first equals sign splits the name from the value.
        QTest::newRow("value keeps later equals signs")
            << QStringLiteral("[S]\nurl = http://x/?a=b")
            << crlf({ "[S]", "url=http://x/?a=b", "" })
            << Lookups { { "S", "url", "http://x/?a=b" } };
        QTest::newRow("blanks inside a value stay")
            << QStringLiteral("[S]\nk=  a  b  ") << crlf({ "[S]", "k=a  b", "" })
            << Lookups { { "S", "k", "a  b" } };
        // Tabs and control characters such as 0x01, 0x02 and 0x1F are trimmed from the ends like
        // spaces.
        QTest::newRow("control characters count as blanks")
            << QStringLiteral("\t[S]\x01\nk\t=\x02v\x1f") << crlf({ "[S]", "k=v", "" })
            << Lookups { { "S", "k", "v" } };
        // An empty name is a key like any other, and an empty value comes back as empty, not as
        // the default.
        QTest::newRow("empty name and empty value")
            << QStringLiteral("[S]\n=v\nk=") << crlf({ "[S]", "=v", "k=", "" })
            << Lookups { { "S", "", "v" }, { "S", "k", "" } };
        // "[]" opens a section with an empty name; a lone "[" is not a header but a line without a
        // value inside that section.
        QTest::newRow("empty section name and a lone bracket")
            << QStringLiteral("[]\n[\nk=1") << crlf({ "[]", "[", "k=1", "" })
            << Lookups { { "", "k", "1" }, { "", "[", absent } };
        // Case is ignored for non-ASCII letters as well.
        QTest::newRow("case of letters beyond ASCII")
            << QStringLiteral("[Šťáva]\nŽluť=kůň") << crlf({ "[Šťáva]", "Žluť=kůň", "" })
            << Lookups { { "ŠŤÁVA", "žluŤ", "kůň" } };
        // An empty document writes nothing at all, not even a line break.
        QTest::newRow("empty document") << QString() << QString() << Lookups {};
        QTest::newRow("missing section") << QStringLiteral("[a]\nk=1") << crlf({ "[a]", "k=1", "" })
                                         << Lookups { { "b", "k", absent } };
    }

    void parsesAndWritesBack()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        QFETCH(Lookups, lookups);
        TMemIniFile ini;
        parseInto(ini, input);
        // textForm must match character for character, so every trimmed blank and every CR LF
        // counts.
        QCOMPARE(ini.textForm(), written);
        for (const Lookup &l : lookups)
            QCOMPARE(ini.ReadString(l.section, l.name, absent), l.expected);
    }

    void splitsAtEveryKindOfLineBreak()
    {
        // Files are split into lines at CR LF, a lone CR and a lone LF alike.
        QTemporaryDir dir;
        QFile file(dir.filePath("breaks.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // After l=3 the LF and the CR LF leave an empty line, which is dropped like any other, so
        // m=4 follows directly.
        file.write("[S]\rk=1\r\nj=2\nl=3\n\r\nm=4");
        file.close();
        TMemIniFile read(file.fileName());
        QCOMPARE(read.textForm(), crlf({ "[S]", "k=1", "j=2", "l=3", "m=4", "" }));
    }

    // Whatever a program writes stays on its line: a line break becomes a
    // blank, so a pasted "[server]" never becomes a section on the next read
    // and the keys written after it stay in their section.
    void writtenLineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readBack");

        // Each LF becomes one blank, so the pasted header stays inside the value and poznavackachb
        // is still written under setup.
        QTest::newRow("pasted lines in a value")
            << "setup"
            << "cfile"
            << "slovnik.txt\n[server]\nurl=http://example.invalid/"
            << crlf({ "[setup]", "cfile=slovnik.txt [server] url=http://example.invalid/",
                   "poznavackachb=1", "" })
            << "slovnik.txt [server] url=http://example.invalid/";
        // CR LF gives one blank, a lone CR one blank and two LFs two blanks, which yields "a b c
        // d".
        QTest::newRow("CR LF is one break, a lone CR another")
            << "setup"
            << "cfile"
            << "a\r\nb\rc\n\nd" << crlf({ "[setup]", "cfile=a b c  d", "poznavackachb=1", "" })
            << "a b c  d";
        // The trailing blank is written out, but the next reading trims it.
        QTest::newRow("break at the end")
            << "setup"
            << "cfile"
            << "slovnik.txt\r\n"
            << crlf({ "[setup]", "cfile=slovnik.txt ", "poznavackachb=1", "" }) << "slovnik.txt";
        QTest::newRow("break in a name")
            << "setup"
            << "klic\n[server]"
            << "1" << crlf({ "[setup]", "klic [server]=1", "poznavackachb=1", "" }) << "1";
        // A section name with a break becomes a section of its own, "setup [server]", so the later
        // WriteBool to setup starts a new [setup] after it.
        QTest::newRow("break in a section name")
            << "setup\n[server]"
            << "k"
            << "v" << crlf({ "[setup [server]]", "k=v", "", "[setup]", "poznavackachb=1", "" })
            << "v";
    }

    void writtenLineBreaksBecomeBlanks()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, written);
        QFETCH(QString, readBack);
        TMemIniFile ini;
        ini.WriteString(section, name, value);
        ini.WriteBool("setup", "poznavackachb", true);
        QCOMPARE(ini.textForm(), written);

        // The next reading finds the text under the name as it was given,
        // and no section but those written.
        TMemIniFile reread;
        parseInto(reread, written);
        QCOMPARE(reread.ReadString(section, name, absent), readBack);
        // The pasted header text must never turn into a section of its own.
        QVERIFY(!reread.SectionExists("server"));
        QCOMPARE(reread.ReadString("setup", "poznavackachb", absent), QStringLiteral("1"));
    }

    void listEntriesWithLineBreaksAreSeveralLines()
    {
        TMemIniFile ini;
        // Unlike written values, an entry given to SetStrings is split at its breaks, so the "[b]"
        // inside it does become a section.
        ini.SetStrings({ "[a]", "k=1\r\n[b]\nm=2" });
        QCOMPARE(ini.textForm(), crlf({ "[a]", "k=1", "", "[b]", "m=2", "" }));
    }

    void lineWithoutValueIsFoundAndGetsOne()
    {
        TMemIniFile ini;
        parseInto(ini, QStringLiteral("[S]\nflag\nother=1"));
        // A line without a value counts as existing, but reading it gives the default.
        QVERIFY(ini.ValueExists("s", "FLAG"));
        QCOMPARE(ini.ReadString("S", "flag", "d"), QStringLiteral("d"));
        // Writing to it replaces that line in place and keeps the name's case as it was in the
        // document.
        ini.WriteString("S", "Flag", "on");
        QCOMPARE(ini.ReadString("S", "flag", "d"), QStringLiteral("on"));
        QCOMPARE(ini.textForm(), crlf({ "[S]", "flag=on", "other=1", "" }));
    }

    void writeAppendsAndKeepsCase()
    {
        TMemIniFile ini;
        parseInto(ini, QStringLiteral("[SetUp]\ncdir=/a/\n[other]\nx=1"));
        // Writing an existing key replaces its value but keeps the name's case from the document;
        // the section is matched regardless of case.
        ini.WriteString("setup", "CDIR", "/b/");
        // A new key goes to the end of its section, before the empty line that closes it.
        ini.WriteString("SETUP", "cfile", "words.txt");
        // A new section is appended after the last one.
        ini.WriteString("New", "k", "v");
        QCOMPARE(ini.textForm(),
            crlf({ "[SetUp]", "cdir=/b/", "cfile=words.txt", "", "[other]", "x=1", "", "[New]",
                "k=v", "" }));
        QVERIFY(ini.SectionExists("new"));
        QVERIFY(ini.ValueExists("setup", "CFILE"));
        QVERIFY(!ini.ValueExists("setup", "missing"));
        QVERIFY(!ini.ValueExists("missing", "cdir"));
    }

    // The trainer's first start writes its keys into an empty document in
    // the order of its settings table.
    void newDocumentListsKeysInWritingOrder()
    {
        TMemIniFile ini;
        ini.WriteString("setup", "cdir", "/prog/");
        // An empty value is written as "cfile=" rather than left out.
        ini.WriteString("setup", "cfile", "");
        // Booleans are written as 1 and 0.
        ini.WriteBool("setup", "prohoditchb", false);
        ini.WriteBool("setup", "poznavackachb", true);
        QCOMPARE(ini.textForm(),
            crlf({ "[setup]", "cdir=/prog/", "cfile=", "prohoditchb=0", "poznavackachb=1", "" }));
    }

    void deleteKeyUncoversLaterDuplicate()
    {
        TMemIniFile ini;
        parseInto(ini, QStringLiteral("[S]\na=1\nk=first\nb=2\nK=second"));
        // Only the first matching line is removed, so the later K=second is found next and the
        // keys between stay untouched.
        ini.DeleteKey("s", "k");
        QCOMPARE(ini.ReadString("S", "k", "d"), QStringLiteral("second"));
        QCOMPARE(ini.ReadString("S", "b", "d"), QStringLiteral("2"));
        ini.DeleteKey("S", "k");
        QVERIFY(!ini.ValueExists("S", "k"));
        ini.DeleteKey("S", "k"); // missing: nothing happens
        // A missing section is ignored in the same way.
        ini.DeleteKey("none", "k");
        QCOMPARE(ini.textForm(), crlf({ "[S]", "a=1", "b=2", "" }));
    }

    void eraseSectionKeepsTheOthersFindable()
    {
        TMemIniFile ini;
        parseInto(ini, QStringLiteral("[a]\nk=1\n[b]\nk=2\n[c]\nk=3"));
        // Erasing matches the section regardless of case, and lookups in the sections after it
        // still find their keys.
        ini.EraseSection("A");
        ini.EraseSection("missing");
        QVERIFY(!ini.SectionExists("a"));
        QCOMPARE(ini.ReadString("b", "k", "d"), QStringLiteral("2"));
        QCOMPARE(ini.ReadString("C", "k", "d"), QStringLiteral("3"));
        ini.WriteString("a", "k", "4");
        // ReadSections replaces the list's contents with the names in document order, with the
        // rewritten a now last.
        QStringList sections { "stale" };
        ini.ReadSections(sections);
        QCOMPARE(sections, QStringList({ "b", "c", "a" }));
    }

    void eraseSectionsByNameInOnePass()
    {
        TMemIniFile ini;
        parseInto(ini, QStringLiteral("[S1]\nk=1\n[T]\nk=2\n[s2]\nk=3\n[U]\nk=4"));
        QStringList asked;
        // The predicate is asked once per section, last to first, and each section it accepts is
        // removed in the same pass.
        ini.EraseSections([&](const QString &name) {
            asked.append(name);
            return name.startsWith(QLatin1Char('s'), Qt::CaseInsensitive);
        });
        QCOMPARE(asked, QStringList({ "U", "s2", "T", "S1" })); // last to first
        QCOMPARE(ini.textForm(), crlf({ "[T]", "k=2", "", "[U]", "k=4", "" }));
        QVERIFY(!ini.SectionExists("S1"));
        // A section written after erasing is appended at the end, not at its old place.
        ini.WriteString("s2", "k", "new");
        QStringList sections;
        ini.ReadSections(sections);
        QCOMPARE(sections, QStringList({ "T", "U", "s2" }));
    }

    // Deleting many names finds each first line in turn: a repeated name
    // loses one line a call, the next of its lines then being the one found.
    void deleteKeysOneLineEach()
    {
        TMemIniFile ini;
        parseInto(ini, QStringLiteral("[S]\nk=1\na=x\nK=2\nk=3\nb=y"));
        // Trace: k removes k=1, missing does nothing, A removes a=x and the second k removes K=2,
        // which leaves k=3 and b=y.
        ini.DeleteKeys("s", { "k", "missing", "A", "k" });
        QCOMPARE(ini.ReadString("S", "k", "d"), QStringLiteral("3"));
        QCOMPARE(ini.textForm(), crlf({ "[S]", "k=3", "b=y", "" }));
        // A missing section is ignored.
        ini.DeleteKeys("none", { "b" });
        ini.DeleteKey("S", "k");
        ini.WriteString("S", "k", "4"); // a new line at the end
        QCOMPARE(ini.textForm(), crlf({ "[S]", "b=y", "k=4", "" }));
        QStringList names { "stale" };
        // ReadSection replaces the stale entry with the names in document order, matching the
        // section regardless of case.
        ini.ReadSection("s", names);
        QCOMPARE(names, QStringList({ "b", "k" }));
    }

    void listsSectionsAndValues()
    {
        TMemIniFile ini;
        parseInto(ini, QStringLiteral("[a]\nk = 1\nbare\n[B]"));
        QStringList values { "stale" };
        // Values come back as written lines, trimmed and with the bare line included; a missing
        // section leaves the list empty.
        ini.ReadSectionValues("A", values);
        QCOMPARE(values, QStringList({ "k=1", "bare" }));
        ini.ReadSectionValues("missing", values);
        QVERIFY(values.isEmpty());

        QStringList lines { "kept" };
        // GetStrings appends to the list instead of replacing it and gives the written lines,
        // including each section's closing empty line, even for the empty [B].
        ini.GetStrings(lines);
        QCOMPARE(lines, QStringList({ "kept", "[a]", "k=1", "bare", "", "[B]", "" }));

        // SetStrings replaces the whole document.
        ini.SetStrings({ "[x]", "y=z" });
        QCOMPARE(ini.textForm(), crlf({ "[x]", "y=z", "" }));
        // After Clear nothing is written and no section is found.
        ini.Clear();
        QCOMPARE(ini.textForm(), QString());
        QVERIFY(!ini.SectionExists("x"));
    }
};

QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
