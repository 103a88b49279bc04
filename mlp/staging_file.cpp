/*
 * Wraps a PatternStore labelled as the staging file: create backs it with a file on disk and
 * passes its failure on as an Error, while inMemory needs no file and cannot fail.
 */
#include "mlp/staging_file.h"

namespace tarnova::mlp {

namespace {
constexpr const char* kWhat = "the staging file";
}

Expected<StagingFile> StagingFile::create(const std::filesystem::path& file,
                                          size_t valuesPerPattern) {
    auto store = PatternStore::create(file, valuesPerPattern, kWhat);
    if (!store) return Error{store.error()};
    return StagingFile(std::move(*store));
}

StagingFile StagingFile::inMemory(size_t valuesPerPattern) {
    return StagingFile(PatternStore::inMemory(valuesPerPattern, kWhat));
}

}  // namespace tarnova::mlp
