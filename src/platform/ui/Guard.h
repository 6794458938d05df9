#pragma once
// Qt must never see an exception: every handler the module binds to a signal
// runs through `guarded`, which shows a Refusal (a check that stopped the
// operation, with its message and the control to focus), swallows any other
// Abort (the operation ended after its message was shown) and hands any other
// exception to the process-wide hook (the module points it at its error
// dialog).
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/db/DatabaseError.h"

namespace ui {

class Refusal;

class ExceptionHook {
public:
    using Handler = std::function<void(std::exception_ptr)>;
    // Replaces the hook; an empty handler restores the default, which shows
    // the exception's text in an error box.
    static void set(Handler h);
    static bool isSet();
    // Hands an exception to the hook. Never throws.
    static void handle(std::exception_ptr e) noexcept;
    // Hands an exception to the hook once the current event is over: for
    // code that runs while Qt paints, refreshes or asks a model for data,
    // where no dialog may open.
    static void handleLater(std::exception_ptr e) noexcept;
};

// The text of an exception ("Erro desconhecido." for one that is not a
// std::exception).
QString exceptionText(std::exception_ptr e);

// Shows a refusal's message and focuses its control; a failure to show it
// goes to the hook.
void showRefusal(const Refusal& r) noexcept;

// Runs fn; a Refusal is shown, any other Abort ends it silently, anything
// else goes to the hook.
void guarded(const std::function<void()>& fn) noexcept;

// For code that runs while Qt refreshes or paints: returns what `read`
// gives; a value the data access layer cannot read or format
// (db::DatabaseError) gives `fallback`, and so does any other exception,
// which is handed to the hook once the current event is over.
template <typename T, typename Read>
T readForDisplay(Read&& read, T fallback = T()) noexcept {
    try {
        return read();
    } catch (const db::DatabaseError&) {
        return fallback;
    } catch (...) {
        ExceptionHook::handleLater(std::current_exception());
        return fallback;
    }
}

// Connects a signal to a handler that runs guarded. The handler takes the
// signal's arguments, or none.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection bind(Sender* sender, Signal signal, const QObject* context, Fn fn) {
    return QObject::connect(sender, signal, context, [fn = std::move(fn)](auto&&... args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const Fn&, decltype(args)...>) {
                fn(std::forward<decltype(args)>(args)...);
            } else {
                fn();
            }
        });
    });
}

}  // namespace ui
