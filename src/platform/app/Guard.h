#pragma once

#include "Abort.h"

#include <QObject>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace app {

// What the exception handler is told when something that is no std::exception was thrown.
inline constexpr char unknownErrorText[] = "Erro desconhecido";

// Runs an action the way every event handler runs: Abort ends it silently; any other exception goes
// to Application::handleException (one that is no std::exception as a std::runtime_error with
// unknownErrorText). Nothing escapes, so Qt never sees an exception cross its event loop.
// Overridden event handlers (keyPressEvent, closeEvent, ...) wrap their bodies in guard() themselves.
void guard(const std::function<void()> &action) noexcept;

namespace detail {

template <class Signal> struct SignalArgs;
template <class C, class R, class... A> struct SignalArgs<R (C::*)(A...)>
{
    using Tuple = std::tuple<A...>;
};
template <class C, class R, class... A> struct SignalArgs<R (C::*)(A...) const> : SignalArgs<R (C::*)(A...)>
{
};

template <class F, class Tuple, std::size_t... I> constexpr bool takesFirst(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Tuple> &...>;
}

// How many of the signal's leading arguments the handler takes (as many as it can).
template <class F, class Tuple, std::size_t N = std::tuple_size_v<Tuple>> constexpr std::size_t argsTaken()
{
    if constexpr (takesFirst<F, Tuple>(std::make_index_sequence<N>{}))
        return N;
    else if constexpr (N > 0)
        return argsTaken<F, Tuple, N - 1>();
    else
        static_assert(N > 0, "the handler cannot be called with the signal's arguments");
}

template <class F, class Tuple, std::size_t... I> void callWithFirst(F &f, Tuple &args, std::index_sequence<I...>)
{
    std::invoke(f, std::get<I>(args)...);
}

template <class F, class... A> auto guardedSlot(F handler, std::tuple<A...> *)
{
    return [handler = std::move(handler)](A... args) mutable {
        guard([&] {
            std::tuple<A &...> refs(args...);
            constexpr std::size_t taken = argsTaken<F, std::tuple<A...>>();
            callWithFirst(handler, refs, std::make_index_sequence<taken>{});
        });
    };
}

template <class Receiver, class Method> auto bindMethod(Receiver *receiver, Method method)
{
    // SFINAE-friendly, so argsTaken() sees how many arguments the method takes.
    return [receiver, method](
               auto &&...args) -> decltype(std::invoke(method, receiver, std::forward<decltype(args)>(args)...)) {
        return std::invoke(method, receiver, std::forward<decltype(args)>(args)...);
    };
}

} // namespace detail

// QObject::connect through guard(): the handler (a functor, or a method of context) gets as many of
// the signal's leading arguments as it takes, e.g. on(button, &QAbstractButton::clicked, this,
// [this] { ... }) or on(edit, &QLineEdit::textChanged, this, &TF_X::edCodigoChange).
template <class Sender, class Signal, class Context, class Handler>
QMetaObject::Connection on(
    Sender *sender, Signal signal, Context *context, Handler handler, Qt::ConnectionType type = Qt::AutoConnection)
{
    using Tuple = typename detail::SignalArgs<Signal>::Tuple;
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        auto bound = detail::bindMethod(context, handler);
        return QObject::connect(
            sender, signal, context, detail::guardedSlot(std::move(bound), static_cast<Tuple *>(nullptr)), type);
    } else {
        return QObject::connect(
            sender, signal, context, detail::guardedSlot(std::move(handler), static_cast<Tuple *>(nullptr)), type);
    }
}

} // namespace app
