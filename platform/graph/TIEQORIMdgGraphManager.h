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
    TIEQORIMdgGraphManager(QORBaseUnknown* implementation, QORBaseUnknown* other)
        : QORTie<QORIMdgGraphManager, Impl>(implementation, other) {}

    HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes) override { return this->Target()->GetNodes(nodes); }
    HRESULT GetLinks(QORListValQORBaseUnknown_var& links) override { return this->Target()->GetLinks(links); }
    HRESULT PerformLayout() override { return this->Target()->PerformLayout(); }
    HRESULT AddGroupOfLinks(QORIMdgGroupOfLinks*& group) override { return this->Target()->AddGroupOfLinks(group); }
    HRESULT GetGroupsOfLinks(QORListValQORBaseUnknown_var& groups) override {
        return this->Target()->GetGroupsOfLinks(groups);
    }
    HRESULT LookForGroupOfLinks(QORIMdgLink* link, QORIMdgGroupOfLinks*& group, int mode) override {
        return this->Target()->LookForGroupOfLinks(link, group, mode);
    }
    HRESULT RemoveGroupOfLinks(QORIMdgGroupOfLinks* group) override {
        return this->Target()->RemoveGroupOfLinks(group);
    }
    void ResynchronizeSource() override { this->Target()->ResynchronizeSource(); }
    void Dump() const override { this->Target()->Dump(); }
};
