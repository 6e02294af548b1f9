#include "QORLumAnimation.h"

#include "QORApplication.h"
#include "QORDrawView.h"
#include "QORLumGraphViewBase.h"

// The animation's runtime class descends from the root directly, not from
// QORCommand: it is known to the runtime as an object of its own.
QOR_IMPLEMENT_CLASS(QORLumAnimation, QORBaseUnknown, "LumenSharedUI")

namespace {

constexpr int kStepDelayMs = 60;
constexpr int kIdle = -4;
constexpr int kLastFrame = 100;
constexpr int kFinished = 101;

}  // namespace

QORLumAnimation::QORLumAnimation(QORCommand* father, const QORString& name)
    : QORCommand(father, name), _Progress(kIdle) {}

QORLumAnimation::~QORLumAnimation() = default;

void QORLumAnimation::Restart() {
    _Progress = kIdle;
    ScheduleNextStep();
}

int QORLumAnimation::ScheduleNextStep() {
    QORApplication* application = QORApplication::MainApplication();
    if (!application || _Progress >= kLastFrame) return 0;
    application->RemoveTimeOut(kStepDelayMs, this);
    _Progress += 4;
    application->AddTimeOut(kStepDelayMs, this, this, &QORLumAnimation::_OnTimeOut);
    return 0;
}

void QORLumAnimation::_OnTimeOut(QORCommand*, void* data) { OnAnimationTimeOut(static_cast<QORLumAnimation*>(data)); }

void QORLumAnimation::OnAnimationTimeOut(QORLumAnimation* command) {
    if (!command) return;
    // With the 4 that arming adds: frames at 4, 12, 20, then 44, 68, 92 in
    // big steps, then 100.
    int& progress = command->_Progress;
    progress += (progress >= 20 && progress <= 79) ? 20 : 4;
    QORCommand* father = command->GetFather();
    if (father && father->IsAKindOf(QORDrawView::ClassName())) {
        if (auto* graphView = dynamic_cast<QORLumGraphViewBase*>(father)) {
            graphView->_OnAnimationTick();
        } else if (auto* view = dynamic_cast<QORDrawView*>(father)) {
            view->Invalidate();
        }
    }
    if (progress < kLastFrame) {
        command->ScheduleNextStep();
    } else {
        progress = kFinished;
    }
}
