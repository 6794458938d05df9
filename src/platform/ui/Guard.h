#pragma once
// Qt must never see an exception: every handler the module binds to a signal
// runs through `guarded`, which swallows Abort (the operation ended after its
// message was shown) and hands any other exception to the process-wide hook
// (the module points it at its error dialog).
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

class ExceptionHook {
public:
    using Handler = std::function<void(std::exception_ptr)>;
    // Replaces the hook; an empty handler restores the default, which shows
    // the exception's text in an error box.
    static void set(Handler h);
    static bool isSet();
    // Hands an exception to the hook. Never throws.
    static void handle(std::exception_ptr e) noexcept;
};

// The text of an exception ("Erro desconhecido." for one that is not a
// std::exception).
QString exceptionText(std::exception_ptr e);

// Runs fn; Abort ends it silently, anything else goes to the hook.
void guarded(const std::function<void()>& fn) noexcept;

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
