/*
 * Both factories wrap a PatternStore sized for whole patterns and labelled with kWhat; create
 * passes on the store's failure to open the file.
 */
#include "cluster/scratchcopy.h"

namespace tarnova::cluster {

namespace {
constexpr const char* kWhat = "the scratch copy";
}

Expected<ScratchCopy> ScratchCopy::create(const std::filesystem::path& file,
                                          size_t valuesPerPattern) {
    auto store = PatternStore::create(file, valuesPerPattern, kWhat);
    if (!store) return Error{store.error()};
    return ScratchCopy(std::move(*store));
}

ScratchCopy ScratchCopy::inMemory(size_t valuesPerPattern) {
    return ScratchCopy(PatternStore::inMemory(valuesPerPattern, kWhat));
}

}  // namespace tarnova::cluster
