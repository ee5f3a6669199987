// The main window's progress receiver: taking a block's progress at once must
// show exactly what one Advance per byte shows, paint for paint.
#include "progress_bar_receiver.h"
#include "qt_test_main.h"
#include "controls/progress_bar.h"

#include <QEvent>
#include <QRandomGenerator>
#include <QTest>

#include <cstdint>
#include <vector>

using namespace kirilon;

namespace {

// The bar's position at each paint, in order.
class PaintRecorder : public QObject {
public:
    // The bar is held by reference and must outlive the recorder; Run declares the bar first, so
    // it is destroyed last.
    explicit PaintRecorder(TProgressBar &bar) : bar_(bar) { bar.installEventFilter(this); }
    std::vector<std::int64_t> positions;

protected:
    // A filter sees the event before the bar does, so the position noted is the one about to be
    // drawn. Returning false lets the bar paint as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            positions.push_back(bar_.Position());
        return false;
    }

private:
    TProgressBar &bar_;
};

// The position is read after the last step, whether or not a paint has shown it yet.
struct Shown {
    std::vector<std::int64_t> paints;
    std::int64_t position;
};

// Runs `total` steps on a fresh bar, in blocks of `steps` bytes (0 for one
// Advance per byte).
Shown Run(std::int64_t max, std::int64_t total, const std::vector<std::size_t> &blocks)
{
    TProgressBar bar;
    bar.resize(209, 16);
    bar.show();
    // A bar that is not exposed gets no paints to compare; the result is then empty, with position
    // 0.
    if (!QTest::qWaitForWindowExposed(&bar))
        return {};
    TProgressBarReceiver receiver(bar);
    receiver.Start(max);
    // Attached after Start, so the paints of showing and resetting the bar are left out of the
    // record.
    PaintRecorder recorder(bar);
    // An empty list selects single steps. RandomBlocks ends its list with a 0, so even a total of
    // 0 takes the other branch.
    if (blocks.empty()) {
        for (std::int64_t i = 0; i < total; ++i)
            receiver.Advance();
    } else {
        for (const std::size_t block : blocks)
            receiver.AdvanceBy(block);
    }
    return {recorder.positions, bar.Position()};
}

// The blocks add up to exactly the total, and a fixed seed gives the same split on each run. With
// total 7 and largest 3, draws of 3, 3 and 2 give 3, 3, 1 and the closing 0.
std::vector<std::size_t> RandomBlocks(std::int64_t total, std::size_t largest, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<std::size_t> blocks;
    for (std::int64_t left = total; left > 0;) {
        // bounded leaves out its upper limit, so adding 1 gives 1 to largest; a 0 here would make
        // no headway.
        const auto block = std::min<std::int64_t>(left, random.bounded(quint32(largest)) + 1);
        blocks.push_back(static_cast<std::size_t>(block));
        left -= block;
    }
    blocks.push_back(0); // an empty block changes nothing
    return blocks;
}

} // namespace

class TestProgressBarReceiver : public QObject {
    Q_OBJECT

private slots:
    void blocksShowWhatSingleStepsShow_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("largestBlock");
        QTest::addRow("empty file") << qint64(0) << qint64(0) << 1;
        QTest::addRow("fewer bytes than blocks") << qint64(7) << qint64(7) << 3;
        QTest::addRow("one block per step") << qint64(20) << qint64(20) << 1;
        QTest::addRow("small blocks") << qint64(100000) << qint64(100000) << 700;
        QTest::addRow("blocks wider than a step") << qint64(100000) << qint64(100000) << 30000;
        QTest::addRow("one block for all") << qint64(5000) << qint64(5000) << 5000;
        // In the last two rows more bytes arrive than Start was told of, so the bar reaches its
        // end while steps still come.
        QTest::addRow("source grew past the total") << qint64(1000) << qint64(2500) << 400;
        QTest::addRow("source grew from empty") << qint64(0) << qint64(300) << 50;
    }

    void blocksShowWhatSingleStepsShow()
    {
        QFETCH(qint64, max);
        QFETCH(qint64, total);
        QFETCH(int, largestBlock);
        const Shown perByte = Run(max, total, {});
        for (quint32 seed = 1; seed <= 3; ++seed) {
            const Shown inBlocks = Run(max, total, RandomBlocks(total, largestBlock, seed));
            // Comparing the whole lists checks the number of paints and their order as well as the
            // positions.
            QCOMPARE(inBlocks.paints, perByte.paints);
            QCOMPARE(inBlocks.position, perByte.position);
        }
        // The bar stops at its maximum: 2500 steps over 1000 end at 1000, and 300 steps over 0 end
        // at 0.
        QCOMPARE(perByte.position, std::min(max, total));
    }
};

KIRILON_QT_TEST_MAIN(TestProgressBarReceiver)

#include "test_progress_bar_receiver.moc"
