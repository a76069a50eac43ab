// The window's texts in each language: every label and check box shows its
// whole text after a switch, and Qt's own texts (dialog buttons) speak the
// interface language.

#include "langflagscombo.h"
#include "langmanengine.h"
#include "qttexts.h"
#include "trainer.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace {

struct Languages : Trainer
{
    Languages()
    {
        QDir().mkpath(folder() + "lng");
        QFile::copy(MOPIK_SOURCE_DIR "/app/lng/English.lng", folder() + "lng/English.lng");
        QFile::copy(MOPIK_SOURCE_DIR "/app/lng/English.png", folder() + "lng/English.png");
        start();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Chooses a language as the learner does: the settings tab, then the
    // arrow keys on the flag combo.
    void choose(const QString &language)
    {
        QTabBar *tabs = form->pc1()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
            tabs->tabRect(form->pc1()->indexOf(form->nstavenits())).center());
        TLangFlagsCombo *combo = form->LangFlagsCombo1();
        const int target = combo->findText(language);
        QVERIFY2(target >= 0, qPrintable(language));
        combo->setFocus(Qt::TabFocusReason);
        const Qt::Key key = target > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        while (combo->currentIndex() != target) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, key);
            QVERIFY(combo->currentIndex() != before);
        }
        QCOMPARE(dm->LangManEngine1->currentLanguage(), language);
    }
};

// The window's own labels and check boxes with a text.
QList<QWidget *> textControls(QWidget *form)
{
    QList<QWidget *> controls;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty())
            controls.append(w);
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            controls.append(box);
    }
    return controls;
}

} // namespace

class TestWindowTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsFitTheirControls_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::newRow("Czech at start") << QStringList {};
        QTest::newRow("English") << QStringList { "English" };
        QTest::newRow("back to Czech") << QStringList { "English", "Czech" };
    }
    void textsFitTheirControls()
    {
        QFETCH(QStringList, switches);
        Languages t;
        for (const QString &language : switches)
            t.choose(language);
        // The value labels hold numbers during a test.
        t.form->zobrazhodnoceni(100, 100, 1000, -100);

        const QList<QWidget *> controls = textControls(t.form.get());
        QVERIFY(controls.contains(t.form->celkeml()));
        QVERIFY(controls.contains(t.form->chybynakonecchb()));
        // Each tab as the learner looks at it.
        QTabBar *tabs = t.form->pc1()->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QCOMPARE(t.form->pc1()->currentIndex(), tab);
            for (QWidget *w : controls) {
                if (!w->isVisible())
                    continue;
                const QString name = w->objectName();
                const QSize hint = w->sizeHint();
                QVERIFY2(w->width() >= hint.width() && w->height() >= hint.height(),
                    qPrintable(QStringLiteral("%1 is %2 x %3, its text needs %4 x %5")
                                   .arg(name)
                                   .arg(w->width())
                                   .arg(w->height())
                                   .arg(hint.width())
                                   .arg(hint.height())));
                QWidget *parent = w->parentWidget();
                QVERIFY2(parent->rect().contains(w->geometry()),
                    qPrintable(name + " reaches out of " + parent->objectName()));
                // No other control of the same parent lies over the text.
                for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    if (other == w || other->isHidden() || other->size().isEmpty()
                        || other->objectName().startsWith("qt_"))
                        continue;
                    QVERIFY2(!w->geometry().intersects(other->geometry()),
                        qPrintable(name + " overlaps " + other->objectName()));
                }
            }
        }
        QVERIFY(t.waitForChecks());
    }

    void languageCodeOfAnIsoText_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("code");
        QTest::newRow("design language") << "cs - Czech"
                                         << "cs";
        QTest::newRow("language file") << "en - English"
                                       << "en";
        QTest::newRow("with a region") << "pt-BR - Portuguese"
                                       << "pt_BR";
        QTest::newRow("three letters") << "fil - Filipino"
                                       << "fil";
        QTest::newRow("a name only") << "English" << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void languageCodeOfAnIsoText()
    {
        QFETCH(QString, iso);
        QFETCH(QString, code);
        QCOMPARE(TQtTexts::languageCode(iso), code);
    }

    void qtTextsAndLocaleFollowTheInterfaceLanguage()
    {
        Languages t;
        auto yesText = [] {
            QMessageBox box(
                QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
            return box.button(QMessageBox::Yes)->text();
        };
        // Dates, numbers and sizes follow the language as well.
        QCOMPARE(yesText(), QStringLiteral("&Ano"));
        QCOMPARE(QLocale().language(), QLocale::Czech);
        t.choose("English");
        QCOMPARE(yesText(), QStringLiteral("&Yes"));
        QCOMPARE(QLocale().language(), QLocale::English);
        t.choose("Czech");
        QCOMPARE(yesText(), QStringLiteral("&Ano"));
        QCOMPARE(QLocale().language(), QLocale::Czech);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat),
            QStringLiteral("13.12.26"));
    }
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
