// libFuzzer entry (tools/fuzz.sh builds and runs it).
#include "fuzz/wire_records_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WireRecordsText(data, size);
    return 0;
}
