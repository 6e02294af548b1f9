#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORHResult.h"
#include "QORIMdgGroupOfLinks.h"
#include "QORIMdgLink.h"
#include "QORListVal.h"
#include "QORPlatformExport.h"
#include "QORVar.h"

// What a layout algorithm reads: the nodes and links to place. The list
// getters empty the list they are given, then fill it with counted handles.
class QOR_PLATFORM_EXPORT QORIMdgGraphManager : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIMdgGraphManager)
public:
    // Every node of the graph.
    virtual HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes) = 0;
    // Every link of the graph.
    virtual HRESULT GetLinks(QORListValQORBaseUnknown_var& links) = 0;
    // Places the nodes (their boxes) and routes the links.
    virtual HRESULT PerformLayout() = 0;
    // A new group, with one reference for the caller.
    virtual HRESULT AddGroupOfLinks(QORIMdgGroupOfLinks*& group) = 0;
    // Every group of links.
    virtual HRESULT GetGroupsOfLinks(QORListValQORBaseUnknown_var& groups) = 0;
    // The group that holds link, with one reference for the caller.
    virtual HRESULT LookForGroupOfLinks(QORIMdgLink* link, QORIMdgGroupOfLinks*& group, int mode) = 0;
    // Removes group from the graph; the links in it stay.
    virtual HRESULT RemoveGroupOfLinks(QORIMdgGroupOfLinks* group) = 0;
    // Brings the graph up to date with the objects it stands for.
    virtual void ResynchronizeSource() = 0;
    // Writes a readable description of the graph on the standard error stream.
    virtual void Dump() const = 0;
};

using QORIMdgGraphManager_var = QORVar<QORIMdgGraphManager>;

// {9828DDFB-9820-4AFB-8573-138E95E4B766}
QOR_PLATFORM_EXPORT extern const IID IID_QORIMdgGraphManager;
