#pragma once

// The trainer's windows started as the program starts them, in a fresh
// temporary program folder with recorded message boxes and dialogs.

#include "Unit1.h"
#include "dmunit.h"
#include "imageunit.h"
#include "langflagscombo.h"
#include "langmanengine.h"
#include "serverurl.h"
#include "testseams.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTcpServer>
#include <QTest>

#include <memory>

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Opens a combo box's drop-down list with a click on the box's arrow; the
// list, or nullptr when it did not open.
inline QAbstractItemView *openList(QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect arrow
        = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView *view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return nullptr;
    return view;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Trainer
{
    TestSeams seams;
    std::unique_ptr<Tdm> data;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Timagef> picture;

    QString folder() const { return seams.folder(); }
    QString ini() const { return folder() + "mopik.ini"; }

    // Waits for the version checks the start-up began (the start-up check
    // begins once the shown window has been painted), so their result lands
    // before the test goes on rather than in the middle of it.
    bool waitForChecks(int timeoutMs = 40000)
    {
        return QTest::qWaitFor(
            [this] {
                return !form->kontrolacekanavykresleni()
                    && form->findChildren<Tgetnovaverze *>().isEmpty();
            },
            timeoutMs);
    }

    void start(bool waitForStartupCheck = true)
    {
        // A test that has not pointed the trainer at a server of its own
        // gets a loopback port where nothing listens, so whatever runs on
        // the demo server's port never reaches into the test.
        if (makerBaseUrl() == defaultMakerBaseUrl()) {
            QTcpServer probe;
            if (probe.listen(QHostAddress::LocalHost, 0)) {
                setMakerBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
                m_serverUrlSet = true;
            }
        }
        data = std::make_unique<Tdm>();
        dm = data.get();
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        picture = std::make_unique<Timagef>(form.get());
        imagef = picture.get();
        form->show();
        if (waitForStartupCheck)
            QVERIFY(waitForChecks());
    }
    void close() { form->close(); }

#ifdef MOPIK_SOURCE_DIR
    // Puts the languages the program ships into its folder; before start().
    void shipLanguages()
    {
        QDir().mkpath(folder() + "lng");
        for (const QString name : { "English.lng", "English.png" })
            QFile::copy(MOPIK_SOURCE_DIR "/app/lng/" + name, folder() + "lng/" + name);
    }
#endif

    // Brings a tab forward as the learner does, by clicking it.
    void showTab(QWidget *page)
    {
        QTabBar *tabs = form->pc1()->tabBar();
        QTest::mouseClick(
            tabs, Qt::LeftButton, {}, tabs->tabRect(form->pc1()->indexOf(page)).center());
        QCOMPARE(form->pc1()->currentWidget(), page);
    }

    // Chooses a language as the learner does: the settings tab, then the
    // arrow keys on the flag combo.
    void chooseLanguage(const QString &language)
    {
        showTab(form->nstavenits());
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

    ~Trainer()
    {
        if (m_serverUrlSet)
            setMakerBaseUrl(QString());
        picture.reset();
        imagef = nullptr;
        form.reset();
        Form1 = nullptr;
        data.reset();
        dm = nullptr;
    }

private:
    bool m_serverUrlSet = false;
};
