#include "QORDrawSurface.h"

QORDrawSurface::~QORDrawSurface() = default;
