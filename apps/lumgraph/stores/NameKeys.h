#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumgraph {

// The forms of a first line that a store indexes, so that its name searches
// and its natural order are index range scans.

// name with its ASCII letters in lower case: what prefix and substring
// searches compare, as GraphStore says (other letters keep their case).
std::string FoldedName(std::string_view name);

// Bytes whose order (byte by byte, a prefix first) is NaturalLess's order of
// the names they are made from; two names give the same key only when they
// are the same name, which the key ends with. A run of digits becomes
// '0', the count of its digits after leading zeros (4 bytes, high first)
// and those digits; bytes 0 and 1 are escaped so that a 0 byte ends the
// part that orders.
std::string NaturalKey(std::string_view name);
// The name NaturalKey(name) was made from.
std::string NameOfNaturalKey(std::string_view key);
// What the key of every name that starts with text starts with; text holds
// no digit (a digit's run goes on in the name).
std::string NaturalKeyStart(std::string_view text);

// The least string above every string that starts with prefix, byte by byte:
// the prefix with its last byte raised (0xFF bytes dropped first); nullopt
// when there is none.
std::optional<std::string> BytesAfterPrefix(std::string_view prefix);
// The same in UTF-8 for a UTF-8 prefix: its last character raised to the
// next code point (the surrogates skipped), so that it can be bound as text
// where a database checks the encoding; nullopt for an empty prefix.
std::optional<std::string> TextAfterPrefix(std::string_view prefix);
// The number of characters (code points) of UTF-8 text: what SQL's substr counts.
std::size_t CharacterCount(std::string_view text);

}  // namespace lumgraph
