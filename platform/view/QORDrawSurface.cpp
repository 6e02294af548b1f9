/*
 * Defaults for surfaces without groups or a clip; GetClipBox leaves its outputs untouched.
 */
#include "QORDrawSurface.h"

QORDrawSurface::~QORDrawSurface() = default;

HRESULT QORDrawSurface::BeginGroup(const QORUnicodeString&) { return S_OK; }

HRESULT QORDrawSurface::EndGroup() { return S_OK; }

bool QORDrawSurface::GetClipBox(float&, float&, float&, float&) { return false; }
