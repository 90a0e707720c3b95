// C functions taken by name from a library loaded when it is first needed, each as a pointer of its own type.
#pragma once

#include <QLibrary>

#include <type_traits>

namespace tw::platform {

// `call` becomes the function `name` of the loaded library, or null when the library has none.
template <typename Call>
void resolveCall(QLibrary& library, Call& call, const char* name)
{
    static_assert(std::is_pointer_v<Call> && std::is_function_v<std::remove_pointer_t<Call>>);
    call = reinterpret_cast<Call>(library.resolve(name));
}

} // namespace tw::platform
