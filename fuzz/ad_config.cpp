// Fuzz target: the ad-configuration server's answer (a hostile server, or
// anyone between it and the game).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/AdConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)ads::parseAdConfiguration(body, &error);
    (void)ads::parseAdTimer(body);
    return 0;
}
