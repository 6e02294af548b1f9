#pragma once

// A point in canvas units: one unit is one view pixel, x to the right, y downward.
struct QORMathPoint2D {
    double x = 0.0;
    double y = 0.0;

    QORMathPoint2D() = default;
    QORMathPoint2D(double px, double py) : x(px), y(py) {}
    friend bool operator==(const QORMathPoint2D&, const QORMathPoint2D&) = default;
};

// The single-precision form, used where the view framework measures in floats.
struct QORMathPoint2Df {
    float x = 0.0f;
    float y = 0.0f;

    QORMathPoint2Df() = default;
    QORMathPoint2Df(float px, float py) : x(px), y(py) {}
    friend bool operator==(const QORMathPoint2Df&, const QORMathPoint2Df&) = default;
};
