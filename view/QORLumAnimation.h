#pragma once

#include "QORClassMacros.h"
#include "QORCommand.h"
#include "QORString.h"

// The timer command of the graph view's scroll animation: seven one-shot
// time-outs of 60 ms, each advancing the progress (percent) and asking the
// father view to repaint, which runs the view's frame step.
//
// Progress: -4 idle, 0 started, 4 12 20 44 68 92 100 at the frames (8 16 24
// 48 72 96 while waiting for the next), 101 finished. Slow at both ends,
// fast in the middle.
//
// Internal to the library; the view owns it and ends it with
// RequestDelayedDestruction, which also drops a pending time-out.
class QORLumAnimation : public QORCommand {
    QOR_DECLARE_CLASS(QORLumAnimation)
public:
    // A timer under father (the view it repaints), named name, idle.
    QORLumAnimation(QORCommand* father, const QORString& name);
    ~QORLumAnimation() override;

    // The progress in percent, as above.
    int GetProgress() const { return _Progress; }
    // From any state: back to -4, then the first time-out is armed.
    void Restart();
    // Arms the next time-out, replacing a pending one; nothing without an
    // application or once the progress reached 100. Always 0.
    int ScheduleNextStep();
    // One time-out: advances the progress to the next frame, asks the father
    // view to repaint and arms the next time-out; null does nothing.
    static void OnAnimationTimeOut(QORLumAnimation* command);

private:
    // The application's callback type; the data pointer is the command.
    static void _OnTimeOut(QORCommand* command, void* data);

    int _Progress;
};
