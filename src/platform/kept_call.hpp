// A call kept in place: a lambda that holds a few pointers at most, stored inline
// beside the one function that calls it, so that each bound command or event
// subscription costs that one small function rather than a std::function's set
// of them or a class of its own with a heap block.
#pragma once

#include <new>
#include <type_traits>

namespace platform {

template<class Arg>
class KeptCall {
public:
    KeptCall() = default;
    template<class Function>
    KeptCall(Function function)
        : m_call([](const void* held, Arg arg) { (*static_cast<const Function*>(held))(static_cast<Arg>(arg)); })
    {
        static_assert(sizeof(Function) <= sizeof(m_held) && alignof(Function) <= alignof(void*)
                          && std::is_trivially_copyable_v<Function>,
                      "a kept call holds pointers only");
        ::new (static_cast<void*>(m_held)) Function(function);
    }
    void operator()(Arg arg) const { m_call(m_held, static_cast<Arg>(arg)); }

private:
    alignas(void*) unsigned char m_held[3 * sizeof(void*)] = {};
    void (*m_call)(const void*, Arg) = nullptr;
};

}
