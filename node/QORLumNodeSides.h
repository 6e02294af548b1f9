#pragma once

#include "QORIMdgNode.h"
#include "QORLumExport.h"
#include "QORMathPoint2D.h"
#include "QORMdgDirection.h"

// Which edges of a node's box its incoming and outgoing sides are on, and
// where the expand buttons of those sides sit: the hit test
// (QORLumGraphNodeAdapter::IncludeCoords) and the drawing
// (QORLumGraphViewBase::_GetButtonPlace) read the one place.
//
// In the top-to-bottom frame (QORMdgDirection.h) the incoming side is the top
// edge and the outgoing side the bottom one; other directions turn that.

// The direction the layout arranged the node's connectors in
// (QORMdgNodeAdapter::GetDirection); top to bottom for a node of another
// class or a null one.
QORLUM_EXPORT QORMdgDirection QORLumNodeDirection(QORIMdgNode* node);

// The middle of the expand button of one side of the box from topLeft to
// bottomRight (canvas units): in the top-to-bottom frame, one unit right of
// the box's middle, on the top edge for the incoming side and one unit below
// the bottom edge for the outgoing side.
QORLUM_EXPORT QORMathPoint2D QORLumButtonCentre(QORMdgDirection direction, const QORMathPoint2D& topLeft,
                                                const QORMathPoint2D& bottomRight, bool incoming);

// The unit vector out of the box across the edge of one side: up for the
// incoming side in the top-to-bottom frame, down for the outgoing one.
QORLUM_EXPORT QORMathPoint2D QORLumSideOutward(QORMdgDirection direction, bool incoming);
