// libFuzzer entry (tools/fuzz.sh builds and runs it).
#include "fuzz/driver_line_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::DriverLines(data, size);
    return 0;
}
