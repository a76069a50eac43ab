#include "VimoCompGlobalCfg.h"

#include <QtTest>

// Without a widget application there are no style services.
class TestGlobalCfgNoStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tabBodyIsButtonFace() { QCOMPARE(ThemedTabBodyColor(), clBtnFace); }
};

QTEST_GUILESS_MAIN(TestGlobalCfgNoStyle)
#include "tst_globalcfg_nostyle.moc"
