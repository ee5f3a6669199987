/*
 * Checks a progress bar from the outside: the values it holds, the picture it draws, the moments
 * it paints and what it tells a screen reader. Pictures are judged by grabbing the widget and
 * counting runs of the highlight colour. Expected counts are shares of what a full bar shows, so
 * the number of blocks is not fixed here. Grabbing paints as well, so tests that count paints grab
 * before the counter is made or after its last reading.
 */
#include "controls/progress_bar.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

#include <cstdint>
#include <limits>
#include <memory>

using namespace kirilon;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        // False lets the event go on to the widget; true would swallow it and the bar would not be
        // drawn.
        return false;
    }

private:
    int count_ = 0;
};

// Near this value, multiplying a position by a number of blocks no longer fits in 64 bits.
constexpr qint64 Largest = std::numeric_limits<qint64>::max();

} // namespace

class ProgressBarTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TProgressBar> bar_;

    // The filled blocks drawn: runs of the highlight colour along the middle row.
    int BlocksDrawn() const
    {
        const QImage image = bar_->grab().toImage();
        const QRgb fill = bar_->palette().color(QPalette::Highlight).rgb();
        int blocks = 0;
        bool inBlock = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool filled = image.pixel(x, image.height() / 2) == fill;
            // Adds 1 where a run starts: filled, filled, gap, filled counts as 2 blocks.
            blocks += filled && !inBlock;
            inBlock = filled;
        }
        return blocks;
    }

    // Fills the bar to learn how many blocks it can show, then restores it. The maximum is set
    // before the position both times, because a position above the current maximum would be cut
    // down to it.
    int AllBlocks()
    {
        const std::int64_t max = bar_->Max(), position = bar_->Position();
        bar_->SetMax(1);
        bar_->SetPosition(1);
        const int all = BlocksDrawn();
        bar_->SetMax(max);
        bar_->SetPosition(position);
        return all;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no state carries over.
    // The fixed size keeps the number of blocks the same throughout, and the wait is needed
    // because a window not yet exposed gets no paint events.
    void init()
    {
        bar_ = std::make_unique<TProgressBar>();
        bar_->resize(209, 16);
        bar_->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar_.get()));
    }

    void cleanup() { bar_.reset(); }

    void startsEmptyOnZeroToHundredAndTakesNoFocus()
    {
        QCOMPARE(bar_->Min(), 0);
        QCOMPARE(bar_->Max(), 100);
        QCOMPARE(bar_->Position(), 0);
        QCOMPARE(bar_->focusPolicy(), Qt::NoFocus);
        QCOMPARE(BlocksDrawn(), 0);
        // Guards the other tests: if no highlight colour were found at all, they would compare 0
        // with 0 and pass.
        QVERIFY(AllBlocks() >= 15);
    }

    void holdsThePositionInsideTheRange_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<int>("blocksOfAll");  // 0 none, 1 half, 2 all
        QTest::addRow("inside") << qint64(100) << qint64(50) << qint64(50) << 1;
        QTest::addRow("at the end") << qint64(100) << qint64(100) << qint64(100) << 2;
        QTest::addRow("beyond the end") << qint64(100) << qint64(101) << qint64(100) << 2;
        QTest::addRow("below 0") << qint64(100) << qint64(-1) << qint64(0) << 0;
        QTest::addRow("empty range") << qint64(0) << qint64(1) << qint64(0) << 0;
        QTest::addRow("negative maximum") << qint64(-5) << qint64(1) << qint64(0) << 0;
        QTest::addRow("beyond 32 bits") << qint64(6000000000) << qint64(3000000000)
                                        << qint64(3000000000) << 1;
        // The largest value is odd, so halving rounds down; the 1 added brings the position just
        // over the middle, where half the blocks are due.
        QTest::addRow("largest count, half") << Largest << Largest / 2 + 1 << Largest / 2 + 1 << 1;
        QTest::addRow("largest count, full") << Largest << Largest << Largest << 2;
    }
    void holdsThePositionInsideTheRange()
    {
        QFETCH(qint64, max);
        QFETCH(qint64, position);
        QFETCH(qint64, held);
        QFETCH(int, blocksOfAll);
        // Measured first, so that the values under test are the last ones set before the picture
        // is checked.
        const int all = AllBlocks();
        bar_->SetMax(max);
        bar_->SetPosition(position);
        // A negative maximum is held as 0, which makes the range empty rather than reversed.
        QCOMPARE(bar_->Max(), std::max<qint64>(max, 0));
        QCOMPARE(bar_->Position(), held);
        QCOMPARE(BlocksDrawn(), blocksOfAll * all / 2);
    }

    void aLowerMaximumPullsThePositionDown()
    {
        bar_->SetPosition(80);
        bar_->SetMax(40);
        QCOMPARE(bar_->Position(), 40);
        // Position 40 of 40 is a full bar. AllBlocks puts the values back, so it does not matter
        // which side is worked out first.
        QCOMPARE(BlocksDrawn(), AllBlocks());
    }

    // Stepping one count at a time, as a run does once per byte, paints each
    // time the filled blocks change, at that moment, and never beyond Max.
    void paintsAtOnceAndOnlyWhenTheFilledPartChanges_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addRow("fewer counts than blocks") << qint64(7);
        QTest::addRow("as many counts as blocks") << qint64(20);
        QTest::addRow("many counts") << qint64(100000);
    }
    void paintsAtOnceAndOnlyWhenTheFilledPartChanges()
    {
        QFETCH(qint64, max);
        const int all = AllBlocks();
        bar_->SetMax(max);
        bar_->SetPosition(0);
        // Handles paints still waiting from the set-up, which the counter would otherwise see as
        // its first ones.
        QCoreApplication::processEvents();
        const PaintCounter paints(bar_.get());

        int blocks = 0;
        int changes = 0;
        // Runs 50 steps past the maximum. The position is read back each time, so these steps ask
        // for max + 1, are held at max and must add no paint.
        for (qint64 step = 1; step <= max + 50; ++step) {
            bar_->SetPosition(bar_->Position() + 1);
            // Whole blocks, rounded down. With 7 counts and 20 blocks, step 1 shows 2 and step 2
            // shows 5.
            const int shown = static_cast<int>(std::min(step, max) * all / max);
            changes += shown != blocks;
            blocks = shown;
            QCOMPARE(paints.Count(), changes);  // painted before SetPosition returned
        }
        QCOMPARE(bar_->Position(), max);
        // With fewer counts than blocks each count changes the picture; otherwise each block
        // appears once, however many counts there are.
        QCOMPARE(changes, std::min<int>(max, all));

        bar_->SetPosition(0);
        // Emptying a full bar is one change and costs one paint, not one for each block.
        QCOMPARE(paints.Count(), changes + 1);
        // grab() paints once more itself, so the picture is checked last.
        QCOMPARE(BlocksDrawn(), 0);
        bar_->SetPosition(max);
        QCOMPARE(BlocksDrawn(), all);
    }

    // What a screen reader finds: a progress bar, its range, and its position
    // held inside the range as the bar holds it.
    void screenReadersSeeAProgressBarWithItsValue_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<QString>("spoken");
        QTest::addRow("at the start") << qint64(100) << qint64(0) << qint64(0) << "0%";
        // The percentage is rounded down: 255 of 1000 is 25.5%, spoken as 25%.
        QTest::addRow("inside") << qint64(1000) << qint64(255) << qint64(255) << "25%";
        QTest::addRow("beyond the end") << qint64(100) << qint64(101) << qint64(100) << "100%";
        QTest::addRow("empty range") << qint64(0) << qint64(1) << qint64(0) << "0%";
        QTest::addRow("beyond 32 bits") << qint64(6000000000) << qint64(3000000000)
                                        << qint64(3000000000) << "50%";
        QTest::addRow("largest count") << Largest << Largest / 2 + 1 << Largest / 2 + 1 << "50%";
    }
    void screenReadersSeeAProgressBarWithItsValue()
    {
        QFETCH(qint64, max);
        QFETCH(qint64, position);
        QFETCH(qint64, held);
        QFETCH(QString, spoken);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bar_.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::ProgressBar);
        QAccessibleValueInterface *value = accessible->valueInterface();
        QVERIFY(value);
        // Set after the interface was fetched, so the interface has to report the bar's present
        // values, not those it started with.
        bar_->SetMax(max);
        bar_->SetPosition(position);
        QCOMPARE(value->currentValue().toLongLong(), held);
        QCOMPARE(value->minimumValue().toLongLong(), 0);
        QCOMPARE(value->maximumValue().toLongLong(), std::max<qint64>(max, 0));
        QCOMPARE(accessible->text(QAccessible::Value), spoken);
    }

    void anEmptyRangeNeverPaints()
    {
        bar_->SetMax(0);
        bar_->SetPosition(0);
        QCoreApplication::processEvents();
        const PaintCounter paints(bar_.get());
        // Each round asks for position 1 and is held at 0, so nothing changes and nothing may be
        // painted. An empty range also leaves no maximum to divide by.
        for (int i = 0; i < 100; ++i)
            bar_->SetPosition(bar_->Position() + 1);
        QCOMPARE(bar_->Position(), 0);
        QCOMPARE(paints.Count(), 0);
        QCOMPARE(BlocksDrawn(), 0);
    }
};

QTEST_MAIN(ProgressBarTest)
#include "progress_bar_test.moc"
