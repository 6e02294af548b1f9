#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "QORKineticScroll.h"

namespace {

// The distance of a glide that runs to its end in steps of ms.
void RunToEnd(QORKineticScroll& glide, double ms, double& x, double& y) {
    x = 0.0;
    y = 0.0;
    int steps = 0;
    while (glide.IsActive() && steps < 100000) {
        double dx = 0.0;
        double dy = 0.0;
        glide.Step(ms, dx, dy);
        x += dx;
        y += dy;
        ++steps;
    }
}

TEST(KineticScroll, AGlideCoversItsVelocityTimesTheTimeConstantLessWhatItLeavesBelowTheStopSpeed) {
    struct Case {
        double vx;  // pixels per ms
        double vy;
        double ms;  // per step: a frame at 60 Hz, at 30 Hz, one long step
    };
    const Case cases[] = {
        {2.0, 0.0, 16.0}, {0.0, -3.0, 16.0}, {1.5, 1.5, 33.0}, {-4.0, 2.0, 16.0}, {2.0, 0.0, 5000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vx) + ", " + std::to_string(c.vy) + " by " + std::to_string(c.ms));
        QORKineticScroll glide;
        glide.Start(c.vx, c.vy);
        ASSERT_TRUE(glide.IsActive());
        double x = 0.0, y = 0.0;
        RunToEnd(glide, c.ms, x, y);
        EXPECT_FALSE(glide.IsActive());
        // It ends once slower than StopSpeed: at most StopSpeed·τ short of
        // the whole distance, split between the axes as the velocity is.
        const double tau = QORKineticScroll::TimeConstantMs;
        const double slack = QORKineticScroll::StopSpeed * tau;
        EXPECT_NEAR(c.vx * tau, x, slack);
        EXPECT_NEAR(c.vy * tau, y, slack);
        EXPECT_LE(std::abs(x), std::abs(c.vx * tau) + 1e-9);
        EXPECT_LE(std::abs(y), std::abs(c.vy * tau) + 1e-9);
    }
}

TEST(KineticScroll, EachStepIsShorterThanTheOneBefore) {
    QORKineticScroll glide;
    glide.Start(3.0, 0.0);
    double last = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 20 && glide.IsActive(); ++i) {
        double dx = 0.0, dy = 0.0;
        glide.Step(16.0, dx, dy);
        EXPECT_GT(dx, 0.0);
        EXPECT_LT(dx, last);
        last = dx;
    }
}

TEST(KineticScroll, ASlowOrBrokenFlingDoesNotStartAndAStoppedGlideMovesNothing) {
    struct Case {
        const char* name;
        double vx;
        double vy;
    };
    const Case cases[] = {
        {"still", 0.0, 0.0},
        {"slower than the stop speed", QORKineticScroll::StopSpeed / 2, 0.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0},
        {"infinite", std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QORKineticScroll glide;
        glide.Start(2.0, 2.0);
        glide.Start(c.vx, c.vy);  // a new fling replaces the running glide
        EXPECT_FALSE(glide.IsActive());
        double dx = 1.0, dy = 1.0;
        glide.Step(16.0, dx, dy);
        EXPECT_EQ(0.0, dx);
        EXPECT_EQ(0.0, dy);
    }
    QORKineticScroll glide;
    glide.Start(2.0, 0.0);
    double dx = 1.0, dy = 1.0;
    glide.Step(0.0, dx, dy);  // no time: no move
    EXPECT_EQ(0.0, dx);
    EXPECT_TRUE(glide.IsActive());
    glide.Stop();
    glide.Step(16.0, dx, dy);
    EXPECT_EQ(0.0, dx);
    EXPECT_FALSE(glide.IsActive());
}

}  // namespace
