// The fit file "fitdata.tra": one text line per training pattern written in the
// second pass of a fit that keeps no pair matrix: the N normalised inputs and M
// residual targets (" %lf" each), the nearest and second-nearest modules
// (" %d  %d "), the errors in both (" %lf  %lf "). Read back, it gives every
// module's members and error as the report states them (to six decimals).
// The other training tools create it and leave it empty.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "common/expected.h"

namespace tarnova::pln {

class FitFile {
  public:
    // Creates the file empty.
    static Expected<FitFile> create(const std::filesystem::path& file, int N, int M);

    FitFile(FitFile&& other) noexcept
        : file_(std::exchange(other.file_, nullptr)),
          name_(std::move(other.name_)),
          N_(other.N_),
          M_(other.M_) {}
    FitFile& operator=(FitFile&&) = delete;
    ~FitFile();

    // Empties the file for a new second pass.
    Status restart();
    // Appends one pattern's line; `pattern` holds z then r.
    void record(const double* pattern, int nearest, int second, double ownError,
                double secondError);
    // Reads the lines back (text-to-number conversion), giving each line's nearest
    // module and own error to `use`. Exactly `count` lines are expected.
    Status readBack(size_t count, const std::function<void(int nearest, double ownError)>& use);

    // Closes the file, reporting a failed write.
    Status close();

    const std::string& name() const { return name_; }

  private:
    FitFile(std::FILE* file, std::string name, int N, int M)
        : file_(file), name_(std::move(name)), N_(N), M_(M) {}

    std::FILE* file_ = nullptr;
    std::string name_;
    int N_ = 0;
    int M_ = 0;
};

}  // namespace tarnova::pln
