// libFuzzer entry (tools/fuzz.sh builds and runs it).
#include "fuzz/settings_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SettingsText(data, size);
    return 0;
}
