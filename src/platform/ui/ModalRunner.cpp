#include "platform/ui/ModalRunner.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace ui {
namespace {

ModalRunner::Runner& runner() {
    static ModalRunner::Runner r;
    return r;
}

constexpr const char* kResult = "modalResult";

// Ends the loop when the window is hidden or destroyed. A close request
// alone does not end it (the window may refuse to close, e.g. when the user
// cancels a save prompt), nor does minimising (a spontaneous hide that
// leaves the window visible).
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide && !static_cast<QWidget*>(o)->isVisible()) loop_->quit();
        return QObject::eventFilter(o, e);
    }

private:
    QEventLoop* loop_;
};

}  // namespace

int ModalRunner::exec(QWidget* w) {
    QPointer<QWidget> window(w);
    w->setProperty(kResult, mrNone);
    if (!w->isWindow()) w->setWindowFlag(Qt::Window);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    if (runner()) {
        int r = runner()(w);
        if (window && window->isVisible()) window->hide();
        return r;
    }
    QEventLoop loop;
    HideWatcher watcher(&loop);
    w->installEventFilter(&watcher);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (w->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (!window) return mrCancel;
    window->removeEventFilter(&watcher);
    if (window->isVisible()) window->hide();
    int r = result(window);
    return r == mrNone ? mrCancel : r;
}

void ModalRunner::setRunner(Runner r) { runner() = std::move(r); }
bool ModalRunner::hasRunner() { return static_cast<bool>(runner()); }

void ModalRunner::finish(QWidget* w, int result) {
    w->setProperty(kResult, result);
    w->close();
}

int ModalRunner::result(const QWidget* w) {
    QVariant v = w->property(kResult);
    return v.isValid() ? v.toInt() : mrNone;
}

}  // namespace ui
