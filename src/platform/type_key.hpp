// A key per type with no RTTI: the address of a variable of that type's own, so
// components and event subscribers are found by type in a build without typeid.
#pragma once

namespace platform {

using TypeKey = const void*;

// Not const, so that no linker may fold two types' variables into one address.
template<class T>
inline char type_key_of = 0;

template<class T>
TypeKey type_key()
{
    return &type_key_of<T>;
}

}
