#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Waiting for the event loop to bring a condition about. Qt's own QTRY_ macros report a failure
// by returning from the function, which a GoogleTest body takes for a pass: these wait the same
// way (events processed, 5 s unless told) and fail the test when the time runs out.
#define LINVEX_TRY_VERIFY_WITH_TIMEOUT(expr, ms) \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, ms)) << #expr
#define LINVEX_TRY_VERIFY(expr) LINVEX_TRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#define LINVEX_TRY_COMPARE_WITH_TIMEOUT(actual, expected, ms)                    \
    do {                                                                         \
        (void)QTest::qWaitFor([&] { return bool((actual) == (expected)); }, ms); \
        EXPECT_EQ(actual, expected);                                             \
    } while (false)
#define LINVEX_TRY_COMPARE(actual, expected) LINVEX_TRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
