// Any bytes as a recording journal: read or refused with a message; what is
// read writes back to a text that reads back to the same entries.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "QORJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    QORJournal journal;
    std::string error;
    if (!journal.Read(in, error)) {
        if (error.empty() || journal.Size() != 0) __builtin_trap();
        return 0;
    }
    std::ostringstream out;
    journal.Write(out);
    std::istringstream again(out.str());
    QORJournal copy;
    if (!copy.Read(again, error) || copy.GetEntries() != journal.GetEntries()) __builtin_trap();
    return 0;
}
