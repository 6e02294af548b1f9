#pragma once

#include "QORIMdgGraphManager.h"
#include "QORTie.h"

// Offers QORIMdgGraphManager for a class that does not inherit it: each
// operation goes to the implementation's method of the same name (a virtual
// one keeps its overrides). One line in the class's source enters it:
//
//   QOR_TIE_INTERFACE(QORIMdgGraphManager, MyModel)
template <class Impl>
class TIEQORIMdgGraphManager : public QORTie<QORIMdgGraphManager, Impl> {
public:
    // A tie for implementation, made by the runtime on the first cast.
    TIEQORIMdgGraphManager(QORBaseUnknown* implementation, QORBaseUnknown* other)
        : QORTie<QORIMdgGraphManager, Impl>(implementation, other) {}

    // \copydoc QORIMdgGraphManager::GetNodes
    HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes) override { return this->Target()->GetNodes(nodes); }
    // \copydoc QORIMdgGraphManager::GetLinks
    HRESULT GetLinks(QORListValQORBaseUnknown_var& links) override { return this->Target()->GetLinks(links); }
    // \copydoc QORIMdgGraphManager::PerformLayout
    HRESULT PerformLayout() override { return this->Target()->PerformLayout(); }
    // \copydoc QORIMdgGraphManager::AddGroupOfLinks
    HRESULT AddGroupOfLinks(QORIMdgGroupOfLinks*& group) override { return this->Target()->AddGroupOfLinks(group); }
    // \copydoc QORIMdgGraphManager::GetGroupsOfLinks
    HRESULT GetGroupsOfLinks(QORListValQORBaseUnknown_var& groups) override {
        return this->Target()->GetGroupsOfLinks(groups);
    }
    // \copydoc QORIMdgGraphManager::LookForGroupOfLinks
    HRESULT LookForGroupOfLinks(QORIMdgLink* link, QORIMdgGroupOfLinks*& group, int mode) override {
        return this->Target()->LookForGroupOfLinks(link, group, mode);
    }
    // \copydoc QORIMdgGraphManager::RemoveGroupOfLinks
    HRESULT RemoveGroupOfLinks(QORIMdgGroupOfLinks* group) override {
        return this->Target()->RemoveGroupOfLinks(group);
    }
    // \copydoc QORIMdgGraphManager::ResynchronizeSource
    void ResynchronizeSource() override { this->Target()->ResynchronizeSource(); }
    // \copydoc QORIMdgGraphManager::Dump
    void Dump() const override { this->Target()->Dump(); }
};
