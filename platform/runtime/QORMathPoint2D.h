#pragma once

// A point in canvas units: one unit is one view pixel, x to the right, y downward.
struct QORMathPoint2D {
    // Canvas units.
    //@{
    double x = 0.0;
    double y = 0.0;
    //@}

    QORMathPoint2D() = default;
    // The point (px, py).
    QORMathPoint2D(double px, double py) : x(px), y(py) {}
    // Exact comparison: equal when both coordinates are.
    friend bool operator==(const QORMathPoint2D&, const QORMathPoint2D&) = default;
};

// The single-precision form, used where the view framework measures in floats.
struct QORMathPoint2Df {
    // Canvas units.
    //@{
    float x = 0.0f;
    float y = 0.0f;
    //@}

    QORMathPoint2Df() = default;
    // The point (px, py).
    QORMathPoint2Df(float px, float py) : x(px), y(py) {}
    // Exact comparison: equal when both coordinates are.
    friend bool operator==(const QORMathPoint2Df&, const QORMathPoint2Df&) = default;
};
