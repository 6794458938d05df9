#include "platform/ui/Guard.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/db/DatabaseError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Refusal.h"

namespace ui {
namespace {

ExceptionHook::Handler& hook() {
    static ExceptionHook::Handler h;
    return h;
}

}  // namespace

QString exceptionText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void ExceptionHook::set(Handler h) { hook() = std::move(h); }
bool ExceptionHook::isSet() { return static_cast<bool>(hook()); }

void ExceptionHook::handle(std::exception_ptr e) noexcept {
    // A refusal handed over here is still only a message to show.
    if (!e) return;
    try {
        std::rethrow_exception(e);
    } catch (const Refusal& r) {
        return showRefusal(r);
    } catch (...) {
        // Any other exception is the hook's, below.
    }
    try {
        if (hook()) {
            hook()(e);
            return;
        }
    } catch (...) {
        // The hook itself failed (for example the connection is gone and the
        // translation of the message could not be read): the user still
        // learns what went wrong from the plain box below.
    }
    try {
        MessageDialogs::error(exceptionText(e));
    } catch (...) {
        // The last resort failed too (no dialog can be shown): nothing is
        // left to tell, and Qt must not see the exception.
    }
}

void ExceptionHook::handleLater(std::exception_ptr e) noexcept {
    try {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, [e] { handle(e); }, Qt::QueuedConnection);
            return;
        }
    } catch (...) {
        // Queuing failed (out of memory): report it now rather than never.
    }
    handle(e);
}

void showRefusal(const Refusal& r) noexcept {
    try {
        r.show();
    } catch (...) {
        // Showing the refusal failed: that failure is the one to report.
        ExceptionHook::handle(std::current_exception());
    }
}

void guarded(const std::function<void()>& fn) noexcept {
    try {
        fn();
    } catch (const Refusal& r) {
        // A check refused: its message is shown here, once.
        showRefusal(r);
    } catch (const db::Abort&) {
        // The operation ended after its message was shown.
    } catch (...) {
        ExceptionHook::handle(std::current_exception());
    }
}

}  // namespace ui
