#pragma once

#include <cstddef>
#include <functional>

#include "QORBasicViewController.h"

namespace lumgraph {

class AppModel;
class AppView;

// What a click does in the example: on a node's box, the node becomes active
// and its neighbourhood is shown; on one of its expand buttons, the node's
// neighbours on that side are added; on nothing, nothing changes (the active
// node stays selected).
//
// The controller keeps raw pointers to its view and model: the view holds
// the controller, and both outlive it in the tool.
class AppController : public QORBasicViewController {
    QOR_DECLARE_CLASS(AppController)
public:
    AppController(AppView& view, AppModel& model) : _View(view), _Model(model) {}

    HRESULT HandleClick(const QORBaseUnknown_var& object) override;
    // The keyboard's click: a node becomes active, a summary shows more.
    HRESULT HandleActivate(const QORBaseUnknown_var& object) override;
    // More or fewer of the node's neighbours on that side, as its button.
    HRESULT HandleExpand(const QORBaseUnknown_var& object, int side, int collapse) override;
    // A journal holds which node was clicked, not where: while replaying,
    // every click on a node makes it active.
    void SetReplaying(bool replaying) { _Replaying = replaying; }
    // Called on a click on a summary, after the model was asked to show the
    // next of its neighbours: the summary's object, its side (0 incoming, 1 outgoing)
    // and the canvas point clicked. Not called while replaying: a journal
    // replays clicks, not what the user did after them.
    using SummaryHook = std::function<void(std::size_t owner, int side, double canvasX, double canvasY)>;
    void SetSummaryHook(SummaryHook hook) { _OnSummary = std::move(hook); }

private:
    bool _Replaying = false;
    SummaryHook _OnSummary;
    AppView& _View;
    AppModel& _Model;
};

}  // namespace lumgraph
