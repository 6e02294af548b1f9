#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QORPlatformExport.h"

// A 128-bit identifier of an interface or class, in the usual
// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} spelling.
struct GUID {
    // The four fields in the order of the spelling; Data4 holds the last two
    // groups (2 and 6 bytes).
    //@{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
    //@}

    // Equal when every field is.
    friend bool operator==(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;

// Parses "{1B628A76-B9B4-4F46-B321-D068E009A869}" (braces optional, hex
// digits in either case). Gives false and leaves guid untouched on any other
// text.
QOR_PLATFORM_EXPORT bool QORParseGuid(std::string_view text, GUID& guid);
// The braced spelling, hex digits in upper case.
QOR_PLATFORM_EXPORT std::string QORGuidToString(const GUID& guid);

// A stable identifier derived from a name, for classes that are looked up by
// name and were never given an identifier of their own.
QOR_PLATFORM_EXPORT GUID QORGuidFromName(std::string_view name);

// Hashes identifiers, for unordered containers keyed by GUID.
struct QORGuidHash {
    // The identifier's own bits mixed down to a size_t.
    std::size_t operator()(const GUID& guid) const noexcept;
};
