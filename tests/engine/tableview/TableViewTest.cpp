/*
 * Drives a horizontal table view through a headless director, with real touch dispatch and frames
 * stepped by hand. One fake object serves as data source and delegate: it supplies cells from a
 * list of widths and records what the table asks and reports. Most tests use cells of 100 points
 * in a view of 300, which keeps the expected numbers simple. The content offset is 0 at the start
 * of the row and goes negative towards its end, down to the view width minus the content width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kWinW = 960.f;
constexpr float kWinH = 540.f;

// Cells of given widths; re-uses dequeued cells like a real owner and
// counts what it was asked.
class FakeSource : public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    // One width per cell, so its length is also the cell count. Tests call reloadData after
    // changing it, since the table is laid out from these numbers.
    std::vector<float> widths;
    int created = 0;
    std::map<int, int> builds;  // index -> times built
    std::vector<int> touched;
    int scrolls = 0;

    eng::Size tableCellSizeForIndex(eng::TableView*, int idx) override {
        return eng::Size(widths[std::size_t(idx)], 100.f);
    }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, int idx) override {
        ++builds[idx];
        // Free cells are taken first and a new one is made just when there is none, so created
        // counts distinct cells and not builds.
        eng::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = eng::TableViewCell::create();
            ++created;
        }
        // A re-used cell may come from an index with another width, so its size is set each time.
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        return cell;
    }
    int numberOfCellsInTableView(eng::TableView*) override { return int(widths.size()); }
    void tableCellTouched(eng::TableView*, eng::TableViewCell* cell) override {
        // Stores the index and not the pointer, because the cell can later be re-used for another
        // index.
        touched.push_back(cell->getIdx());
    }
    void scrollViewDidScroll(eng::TableView*) override { ++scrolls; }
};

// A 300 x 100 table at the lower-left corner of a headless 960 x 540
// window; touches go through the real dispatcher.
class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        director->resetForTests();
        director->setView(eng::HeadlessView::create(eng::Size(kWinW, kWinH)));
        backend = std::make_unique<eng::NullRenderBackend>();
        director->setRenderBackend(backend.get());
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        source.widths.assign(10, 100.f);
        table = eng::TableView::create(&source, eng::Size(300.f, 100.f));
        table->setDelegate(&source);
        scene->addChild(table);
        table->reloadData();
    }
    void TearDown() override {
        eng::Director* director = eng::Director::getInstance();
        director->resetForTests();
        // Releases objects still waiting in the pool while the render backend exists.
        eng::AutoreleasePool::getInstance().clear();
        // The director was given a raw pointer to a backend that the fixture owns, so it is
        // detached before the backend is freed.
        director->setRenderBackend(nullptr);
        backend.reset();
        eng::setLogSink(nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop();
    }
    // Touches at GL points of the table (y up from the window bottom).
    void touch(void (eng::EventDispatcher::*phase)(int, const intptr_t[], const float[],
                                                   const float[]),
               float x, float y = 50.f) {
        // The same id in all phases makes begin, move and end one touch.
        const intptr_t ids[] = {1};
        const float xs[] = {x};
        // Window coordinates run downwards: the default y of 50, the middle of the table, becomes
        // 490.
        const float ys[] = {kWinH - y};
        (eng::Director::getInstance()->getEventDispatcher()->*phase)(1, ids, xs, ys);
    }
    void down(float x) { touch(&eng::EventDispatcher::handleTouchesBegin, x); }
    void move(float x) { touch(&eng::EventDispatcher::handleTouchesMove, x); }
    void up(float x) { touch(&eng::EventDispatcher::handleTouchesEnd, x); }
    // A drag from x0 to x1 in `steps` moves, one frame apart.
    void drag(float x0, float x1, int steps) {
        down(x0);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            // From 250 to 100 in 5 steps the finger passes 220, 190, 160, 130 and 100. No frame
            // runs between the last move and the release, so the finger still has its speed when
            // it lifts.
            move(x0 + (x1 - x0) * float(i) / float(steps));
        }
        up(x1);
    }
    std::vector<int> liveIndices() const {
        std::vector<int> out;
        for (int i = 0; i < int(source.widths.size()); ++i)
            if (table->cellAtIndex(i)) out.push_back(i);
        return out;
    }
    // Frames until the row stops moving by itself (or the limit).
    int settle(int limit = 600) {
        int n = 0;
        // The limit keeps a row that never stops from hanging the test; a result equal to the
        // limit means it didn't settle.
        while (table->isMovingByItself() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    FakeSource source;
    eng::TableView* table = nullptr;
    eng::Scene* scene = nullptr;
    std::vector<std::string> logs;
    std::unique_ptr<eng::NullRenderBackend> backend;
};

TEST_F(TableViewTest, BuildsOnlyTheCellsInViewAtTheirPlaces) {
    // Cell 3 starts exactly at the right edge, 300, and doesn't count as in view.
    EXPECT_EQ(liveIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(table->getContentWidth(), 1000.f);
    // View width minus content width: 300 - 1000.
    EXPECT_FLOAT_EQ(table->minContentOffset(), -700.f);
    EXPECT_FLOAT_EQ(table->cellAtIndex(2)->getPositionX(), 200.f);

    // Half a cell on: the cell cut by the right edge is in view too.
    table->setContentOffset(-150.f);
    EXPECT_EQ(liveIndices(), (std::vector<int>{1, 2, 3, 4}));
    // Set offsets stay inside the ends.
    table->setContentOffset(-5000.f);
    EXPECT_FLOAT_EQ(table->getContentOffset(), -700.f);
    EXPECT_EQ(liveIndices(), (std::vector<int>{7, 8, 9}));

    // Cells of different widths: 25 + 200 + 200 + 25.
    source.widths = {25.f, 200.f, 200.f, 25.f};
    table->reloadData();
    EXPECT_FLOAT_EQ(table->getContentWidth(), 450.f);
    EXPECT_FLOAT_EQ(table->getContentOffset(), -150.f) << "clamped to the new end";
    // At offset -150 the view shows 150 to 450 of the content. Cell 0 ends at 25 and is out; cell
    // 1 spans 25 to 225 and is cut by the left edge.
    EXPECT_EQ(liveIndices(), (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(3)->getPositionX(), 425.f);

    source.widths.clear();
    table->reloadData();
    EXPECT_EQ(table->liveCellCount(), 0u);
    // An empty row would give an end of 300 - 0, a positive offset, so the offset is held at 0.
    EXPECT_FLOAT_EQ(table->getContentOffset(), 0.f);
}

TEST_F(TableViewTest, ReuseKeepsLiveAndCreatedCellsBounded) {
    source.widths.assign(200, 100.f);
    table->reloadData();
    // Steps of 37 don't line up with the 100-point cells, so edges fall at many positions. A view
    // of 300 can touch at most four such cells at once.
    for (float x = 0.f; x >= table->minContentOffset(); x -= 37.f) {
        table->setContentOffset(x);
        EXPECT_LE(table->liveCellCount(), 4u);
    }
    for (float x = table->minContentOffset(); x <= 0.f; x += 61.f) table->setContentOffset(x);
    EXPECT_LE(source.created, 6) << "cells leaving the view are re-used";
    EXPECT_GE(source.builds[199], 1);
    EXPECT_LE(table->freeCellCount(), 16u);
}

TEST_F(TableViewTest, TapTouchesTheCellButDragDoesNot) {
    table->setContentOffset(-100.f);
    // With the offset at -100, x = 150 is 250 in the content, which lies in cell 2. The tap at 20
    // further down is 120, in cell 1.
    down(150.f);
    up(152.f);
    EXPECT_EQ(source.touched, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(table->getContentOffset(), -100.f);

    // A small wobble is still a tap.
    down(20.f);
    move(24.f);
    up(24.f);
    EXPECT_EQ(source.touched, (std::vector<int>{2, 1}));

    source.touched.clear();
    down(250.f);
    move(200.f);
    up(200.f);
    EXPECT_TRUE(source.touched.empty());
    // The row follows the whole 50 points of the drag, including the part that first had to tell
    // it from a tap.
    EXPECT_FLOAT_EQ(table->getContentOffset(), -150.f);

    // Outside the view: not claimed, nothing moves.
    touch(&eng::EventDispatcher::handleTouchesBegin, 150.f, 300.f);
    touch(&eng::EventDispatcher::handleTouchesMove, 50.f, 300.f);
    touch(&eng::EventDispatcher::handleTouchesEnd, 50.f, 300.f);
    EXPECT_TRUE(source.touched.empty());
    EXPECT_FLOAT_EQ(table->getContentOffset(), -150.f);
}

TEST_F(TableViewTest, FlingCoastsThenStopsInsideTheEnds) {
    source.widths.assign(100, 100.f);
    table->reloadData();
    table->setContentOffset(-3000.f);
    drag(250.f, 100.f, 5);  // 30 points a frame to the left
    const float released = table->getContentOffset();
    EXPECT_TRUE(table->isMovingByItself());
    frames(10);
    EXPECT_LT(table->getContentOffset(), released - 50.f) << "keeps going after release";
    const int n = settle();
    EXPECT_LT(n, 600) << "deceleration ends";
    EXPECT_FALSE(table->isMovingByItself());
    const float stopped = table->getContentOffset();
    frames(30);
    EXPECT_FLOAT_EQ(table->getContentOffset(), stopped);
    // Friction, not the end of the row, stopped it: a few hundred points on.
    EXPECT_LT(stopped, released - 200.f);
    EXPECT_GT(stopped, released - 2000.f);
    EXPECT_GT(stopped, table->minContentOffset() + 1000.f);

    // A drag that stops before the finger lifts does not coast.
    down(100.f);
    for (int i = 1; i <= 4; ++i) {
        frames(1);
        move(100.f + 20.f * float(i));
    }
    // Holding still for 20 frames has to wipe out the speed of the moves before it, or the release
    // would start a fling.
    frames(20);
    up(180.f);
    const float held = table->getContentOffset();
    settle();
    EXPECT_NEAR(table->getContentOffset(), held, 1.f);
}

TEST_F(TableViewTest, SnappingSettlesOnTheNearestCardAfterAFlingOrADrag) {
    source.widths.assign(40, 100.f);
    table->reloadData();
    // These are the cells that can be centred without passing an end: cell 1 needs offset 0 and
    // cell 38 needs -3700, which is 300 - 4000.
    table->setSnapRange(1, 38);
    // The middle of the view lies over cell idx at offset 150 - (idx*100 + 50).
    auto centredOffset = [](int idx) { return 100.f - 100.f * float(idx); };
    struct Case {
        const char* name;
        float from, to;
        int steps;
        bool holdBeforeLifting;
    };
    const Case cases[] = {
        {"fling", 250.f, 100.f, 5, false},
        {"slow drag, held", 100.f, 170.f, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts between the centred offsets of cells 16 (-1500) and 17 (-1600), so standing still
        // is not a right answer by chance.
        table->setContentOffset(-1530.f);
        down(c.from);
        for (int i = 1; i <= c.steps; ++i) {
            frames(1);
            move(c.from + (c.to - c.from) * float(i) / float(c.steps));
        }
        if (c.holdBeforeLifting) frames(20);
        up(c.to);
        settle();
        // Read after the row has settled: the test asks that it rests centred on some card, not on
        // a particular one.
        const int idx = table->nearestSnapCell();
        EXPECT_NEAR(table->getContentOffset(), centredOffset(idx), 1.f) << "stopped between two cells";
        frames(30);
        EXPECT_NEAR(table->getContentOffset(), centredOffset(idx), 1.f);
    }
    // Beyond the start it springs back and still lands on the first card of the range.
    table->setContentOffset(0.f);
    drag(100.f, 220.f, 6);
    settle();
    EXPECT_EQ(table->nearestSnapCell(), 1);
    EXPECT_NEAR(table->getContentOffset(), centredOffset(1), 1.f);
}

TEST_F(TableViewTest, BouncesBackAtBothEnds) {
    struct Case {
        float start, from, to, end;
    } cases[] = {
        {0.f, 50.f, 250.f, 0.f},          // pulled past the first cell
        {-700.f, 250.f, 50.f, -700.f},    // pulled past the last
    };
    for (const Case& c : cases) {
        table->setContentOffset(c.start);
        down(c.from);
        for (int i = 1; i <= 4; ++i) {
            frames(1);
            move(c.from + (c.to - c.from) * float(i) / 4.f);
        }
        const float pulled = table->getContentOffset();
        EXPECT_GT(std::fabs(pulled - c.end), 20.f);
        // The finger travels 200 points, so a pull below that means the row lagged behind it; the
        // lower bound shows that it did go past the end.
        EXPECT_LT(std::fabs(pulled - c.end), 200.f) << "resists past the end";
        up(c.to);
        EXPECT_LT(settle(), 600);
        // An exact comparison: the spring has to land on the end itself and not merely near it.
        EXPECT_FLOAT_EQ(table->getContentOffset(), c.end);
    }
}

TEST_F(TableViewTest, UpdateRebuildsOneVisibleCellAndReloadAsksAgain) {
    // Drops the builds of the reload in SetUp, so what follows counts the update alone.
    source.builds.clear();
    table->updateCellAtIndex(1);
    EXPECT_EQ(source.builds[1], 1);
    EXPECT_EQ(source.builds.size(), 1u);
    EXPECT_EQ(table->cellAtIndex(1)->getIdx(), 1);
    // The rebuilt cell replaces the old one; a fourth live cell would mean that both were kept.
    EXPECT_EQ(table->liveCellCount(), 3u);

    table->updateCellAtIndex(8);   // out of view: built when it scrolls in
    table->updateCellAtIndex(-1);  // no such cell
    table->updateCellAtIndex(10);
    EXPECT_EQ(source.builds.size(), 1u);

    source.widths.assign(2, 100.f);
    table->reloadData();
    EXPECT_EQ(liveIndices(), (std::vector<int>{0, 1}));
    // Two cells fill 200 of the 300 points. The end would be at 100, so it is held at 0 and the
    // row can't scroll.
    EXPECT_FLOAT_EQ(table->minContentOffset(), 0.f);
}

TEST_F(TableViewTest, ScrollingAllocatesNothingOnceWarm) {
    source.widths.assign(50, 100.f);
    table->reloadData();
    // Warm up: every cell once, the pool and free list grown.
    for (float x = 0.f; x >= -4700.f; x -= 25.f) table->setContentOffset(x);
    // By now each index also has its entry in the builds map of the fake source, whose first
    // insertion would otherwise allocate during the count.
    for (float x = -4700.f; x <= 0.f; x += 25.f) table->setContentOffset(x);
    eng::AutoreleasePool::getInstance().clear();

    testsupport::AllocationCounter counter;
    for (float x = 0.f; x >= -4700.f; x -= 25.f) table->setContentOffset(x);
    EXPECT_EQ(counter.count(), 0);

    // Coasting after a fling, and springing back past the end.
    table->setContentOffset(-2000.f);
    drag(250.f, 100.f, 5);
    eng::AutoreleasePool::getInstance().clear();
    // A second counter, started after the drag, leaves out what touch dispatch and whole frames
    // may allocate.
    testsupport::AllocationCounter coasting;
    // Steps the table directly for two seconds' worth of updates, so the count covers its own
    // motion and not the director's frame.
    for (int i = 0; i < 120; ++i) table->update(1.f / 60.f);
    EXPECT_EQ(coasting.count(), 0);
}

}  // namespace
