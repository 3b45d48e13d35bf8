// Picture bytes through the PNG loader: no crash, and a decoded picture has
// the size its header promised within the loader's limits.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image;
    if (!image.initWithPngData(data, size)) {
        FUZZ_CHECK(!image.getError().empty());
        return 0;
    }
    FUZZ_CHECK(image.getWidth() > 0 && image.getWidth() <= eng::Image::kMaxDimension);
    FUZZ_CHECK(image.getHeight() > 0 && image.getHeight() <= eng::Image::kMaxDimension);
    FUZZ_CHECK(image.getData().size() == std::size_t(image.getWidth()) * std::size_t(image.getHeight()) * 4);
    return 0;
}
