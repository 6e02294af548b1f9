#pragma once

#include "QORMathPoint2D.h"
#include "QORPlatformExport.h"

// A widget of a dialog layout: a rectangle of the layout's window.
class QOR_PLATFORM_EXPORT QORVidWidget {
public:
    QORVidWidget() = default;
    // Copies take the dimension.
    //@{
    QORVidWidget(const QORVidWidget&) = default;
    QORVidWidget& operator=(const QORVidWidget&) = default;
    //@}
    virtual ~QORVidWidget();

    // x is the width, y the height, in pixels.
    virtual QORMathPoint2Df GetDimension() const { return _Dimension; }
    // Sets the width (x) and height (y), in pixels.
    void SetDimension(const QORMathPoint2Df& dimension) { _Dimension = dimension; }

private:
    QORMathPoint2Df _Dimension;
};
