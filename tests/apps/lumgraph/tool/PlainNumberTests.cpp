// Numbers of the plain format against the C library's own "%.5g".

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "tool/PlainNumber.h"

namespace {

std::string Printed(double value) {
    // Ample room: five digits with sign, point and exponent, as in -1.2346e-300, take 12
    // characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.5g", value);
    return text;
}

// What AppendPlainNumber adds after text already there.
std::string Appended(double value) {
    // The prefix is five characters long, which substr(5) cuts off again. A number that replaced
    // the text instead of following it would come back shortened, or make substr throw.
    std::string out = "node ";
    lumgraph::AppendPlainNumber(out, value);
    return out.substr(5);
}

struct NumberCase {
    const char* name;
    double value;
};

class PlainNumbers : public ::testing::TestWithParam<NumberCase> {};

// Compared as text, so -0.0 has to give "-0" although it equals 0.0 as a number.
TEST_P(PlainNumbers, ReadAsPrintfWritesThem) { EXPECT_EQ(Printed(GetParam().value), Appended(GetParam().value)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainNumbers,
    ::testing::Values(NumberCase{"zero", 0.0}, NumberCase{"negative_zero", -0.0}, NumberCase{"one", 1.0},
                      NumberCase{"whole_points", 72.0}, NumberCase{"trailing_zeros_go", 2.5},
                      NumberCase{"five_digits_after_the_point", 0.012346}, NumberCase{"negative", -13.179166666},
                      NumberCase{"rounds_up_a_digit", 1.23456}, NumberCase{"rounds_up_to_a_power_of_ten", 9.99996},
                      NumberCase{"just_below_a_halfway_point", 9.99994999},
                      NumberCase{"exact_halfway_rounds_to_even", 1.03125},
                      NumberCase{"exact_halfway_rounds_up_to_even", 1.09375},
                      NumberCase{"smallest_without_exponent", 1e-4}, NumberCase{"below_that", 9.9999e-5},
                      NumberCase{"rounds_up_into_fixed", 9.99996e-5}, NumberCase{"largest_without_exponent", 99999.4},
                      NumberCase{"rounds_up_into_exponent", 99999.5}, NumberCase{"large", 123456.0},
                      NumberCase{"tiny", 1e-300}, NumberCase{"huge", 1e300},
                      NumberCase{"infinite", std::numeric_limits<double>::infinity()},
                      NumberCase{"negative_infinite", -std::numeric_limits<double>::infinity()}),
    [](const auto& row) { return std::string(row.param.name); });

// Box sizes and coordinates are points over 72, and the formatter's short
// road covers 1e-4 up to 1e5: every such fraction, and every magnitude.
TEST(PlainNumbersSweep, AgreeWithPrintfOverPointsAndMagnitudes) {
    std::string differences;
    int count = 0;
    const auto check = [&](double value) {
        const std::string expected = Printed(value);
        const std::string written = Appended(value);
        // The count goes up at each mismatch, but only the first five are spelled out, which keeps
        // a failure readable.
        if (expected != written && ++count <= 5) differences += expected + " written as " + written + "; ";
    };
    for (int i = -200000; i <= 200000; ++i) check(i / 72.0);
    // Runs from 1e-7 to 1e6 in a thousand steps per power of ten, past both ends of the range
    // written without exponent.
    for (int i = -7000; i <= 6000; ++i) {
        const double value = std::pow(10.0, i / 1000.0);
        // The adjacent doubles on either side catch a wrong turn right at a power of ten; 1e9 lies
        // above every value here, so the second step goes up.
        for (const double nearby : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e9)}) {
            check(nearby);
            check(-nearby);
        }
    }
    EXPECT_EQ(0, count) << differences;
}

}  // namespace
