// Compiled against the installed package's include folders alone (both
// through find_package and through pkg-config): the public headers are
// there, the internals are not, by any of the names the source tree gives
// them.

#if !__has_include("QORLumGraphViewBase.h") || !__has_include("QORPlatformExport.h") || \
                                                              !__has_include("QORCairoSurface.h")
#error "the installed include folders lack the public headers"
#endif

// The layout algorithms' plain data and phases, linked into QORPlatform.
#if __has_include("LayoutGraph.h") || __has_include("layout/LayoutGraph.h") ||                      \
                                                    __has_include("graph/layout/LayoutGraph.h") ||  \
                                                                  __has_include("SegmentClip.h") || \
                                                                                __has_include("SeededRandom.h")
#error "a header of the layout algorithms' plain data is reachable"
#endif
#if __has_include("layered/LayeredLayout.h") || __has_include("LayeredLayout.h") || \
                                                              __has_include("layout/layered/LayeredLayout.h")
#error "a header of the layered layout is reachable"
#endif
#if __has_include("force/ForceLayout.h") || __has_include("ForceLayout.h") || \
                                                          __has_include("layout/force/ForceLayout.h")
#error "a header of the force-directed layout is reachable"
#endif

// The tool's own parts.
#if __has_include("sources/SourceGraph.h") || __has_include("module/AppModel.h") || __has_include("tool/Session.h")
#error "a header of the lumgraph tool is reachable"
#endif
