#include "platform/ui/Guard.h"

#include "platform/db/DatabaseError.h"
#include "platform/ui/MessageDialogs.h"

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
    }
}

void guarded(const std::function<void()>& fn) noexcept {
    try {
        fn();
    } catch (const db::Abort&) {
        // The operation ended after its message was shown.
    } catch (...) {
        ExceptionHook::handle(std::current_exception());
    }
}

}  // namespace ui
