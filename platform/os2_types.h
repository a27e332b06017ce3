/*
 * Defines fixed-width integers, pointer-sized handles and the helpers that carry values through
 * message parameters and results. Senders pack with one helper and receivers must unpack with its
 * counterpart, since a parameter holds no record of its type. The 16- and 32-bit extractors go
 * through an unsigned type and mask, so sign bits above the wanted part do no harm.
 */
#pragma once
// The basic types of the platform interface: integers, handles and message parameters,
// as the program's logic knows them from Presentation Manager and the base services.

#include <cstdint>
#include <string>

using ULONG = std::uint32_t;
using LONG = std::int32_t;
using USHORT = std::uint16_t;
using SHORT = std::int16_t;
using UCHAR = unsigned char;
using BOOL = ULONG;
using APIRET = ULONG;
using PID = ULONG;
using TID = ULONG;

// BOOL is a plain integer, so a nonzero value such as 2 passes an if but does not equal TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles. 0 is the null handle of every kind.
using LHANDLE = std::uintptr_t;
using HWND = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HINI = LHANDLE;
using HMODULE = LHANDLE;
using HPOINTER = LHANDLE;
using HSWITCH = LHANDLE;
using HAPP = LHANDLE;
using HPROGRAM = LHANDLE;
using HDIR = LHANDLE;

inline constexpr LHANDLE NULLHANDLE = 0;
inline constexpr HWND HWND_DESKTOP = 1;
// Equal to NULLHANDLE, so a null test cannot tell this profile from a missing handle.
inline constexpr HINI HINI_PROFILE = 0;

// Message parameters and results are wide enough to carry a pointer.
using MPARAM = std::intptr_t;
using MRESULT = std::intptr_t;

// A dialog procedure.
using PFNWP = MRESULT (*)(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

inline constexpr MPARAM MPVOID = 0;

inline constexpr MPARAM MPFROMLONG(ULONG value) {
    return static_cast<MPARAM>(value);
}
// A negative index arrives as its 16-bit pattern: -1 becomes 0xFFFF, and the receiver must cast it
// back to SHORT.
inline constexpr MPARAM MPFROMSHORT(USHORT value) {
    return static_cast<MPARAM>(value);
}
inline constexpr MPARAM MPFROM2SHORT(USHORT low, USHORT high) {
    // Low 2 and high 3 give 0x00030002. Widening to ULONG first keeps the shift out of signed
    // arithmetic.
    return static_cast<MPARAM>(static_cast<ULONG>(low) | (static_cast<ULONG>(high) << 16));
}
// Only the address travels, so the object must live until the receiver is done with it.
inline MPARAM MPFROMP(const void* pointer) {
    return reinterpret_cast<MPARAM>(pointer);
}
inline constexpr MPARAM MPFROMHWND(HWND window) {
    return static_cast<MPARAM>(window);
}

inline constexpr USHORT SHORT1FROMMP(MPARAM mp) {
    return static_cast<USHORT>(static_cast<std::uintptr_t>(mp) & 0xFFFFu);
}
inline constexpr USHORT SHORT2FROMMP(MPARAM mp) {
    return static_cast<USHORT>((static_cast<std::uintptr_t>(mp) >> 16) & 0xFFFFu);
}
inline constexpr ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(static_cast<std::uintptr_t>(mp) & 0xFFFFFFFFu);
}
inline void* PVOIDFROMMP(MPARAM mp) {
    return reinterpret_cast<void*>(mp);
}
inline constexpr HWND HWNDFROMMP(MPARAM mp) {
    return static_cast<HWND>(mp);
}

inline constexpr MRESULT MRFROMLONG(ULONG value) {
    return static_cast<MRESULT>(value);
}
inline constexpr MRESULT MRFROMSHORT(SHORT value) {
    // Negative values are sign-extended: -1 sets all bits, and SHORT1FROMMR turns the low 16 back
    // into -1.
    return static_cast<MRESULT>(value);
}
inline constexpr ULONG LONGFROMMR(MRESULT mr) {
    return static_cast<ULONG>(static_cast<std::uintptr_t>(mr) & 0xFFFFFFFFu);
}
inline constexpr SHORT SHORT1FROMMR(MRESULT mr) {
    return static_cast<SHORT>(static_cast<std::uintptr_t>(mr) & 0xFFFFu);
}
