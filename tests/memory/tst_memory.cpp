// The program's heap as its main sets it up. A program of its own, so that
// the heap starts as fresh as the trainer's does.

#include "pagefaults.h"
#include "velkapamet.h"

#include <QtTest>

#include <memory>
#include <vector>

#include <sys/prctl.h>

namespace {

// Takes `bytes` in blocks of 1 KiB, writes to each and keeps them.
void takeAndTouch(std::vector<std::unique_ptr<char[]>> &blocks, std::size_t bytes)
{
    for (std::size_t taken = 0; taken < bytes; taken += 1024) {
        blocks.push_back(std::make_unique<char[]>(1024));
        blocks.back()[0] = 1;
    }
}

} // namespace

class TestMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The heap's first megabytes come from one request: the blocks that
    // follow fault in no page of their own, up to the size asked for and
    // not beyond it.
    void heapTakenAtOnce()
    {
        // Pages counted one by one, also where huge pages are the system's
        // default.
        QCOMPARE(::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0), 0);
        slovnik::drzuvolnenoupamet();
        slovnik::pripravhaldu(std::size_t(2) << 20);
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(8192);

        long before = minorPageFaults();
        takeAndTouch(blocks, std::size_t(3) << 19); // 1.5 MiB of the 2
        QCOMPARE_LT(minorPageFaults() - before, 16);

        before = minorPageFaults();
        takeAndTouch(blocks, std::size_t(2) << 20); // 0.5 MiB taken, 1.5 MiB new
        QCOMPARE_GT(minorPageFaults() - before, 256);
    }
};

QTEST_APPLESS_MAIN(TestMemory)
#include "tst_memory.moc"
