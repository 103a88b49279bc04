// What every binding shares: arrays in and out, errors as ValueError, and
// progress reported to Python from code that runs without the GIL.
#pragma once

#include <fcntl.h>
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/patternsource.h"

namespace tarnova::python {

namespace py = pybind11;

// A C-ordered array of doubles; other dtypes and layouts are converted once.
using Matrix = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A two-dimensional array of `columns` columns (any number when 0).
inline void requireShape(const Matrix& values, const char* name, size_t columns = 0) {
    if (values.ndim() != 2) throw py::value_error(std::string(name) + " must be two-dimensional.");
    if (columns != 0 && size_t(values.shape(1)) != columns) {
        throw py::value_error(std::string(name) + " has " + std::to_string(values.shape(1)) +
                              " columns; " + std::to_string(columns) + " were expected.");
    }
}

// The rows of `values` as patterns of the tools' pattern files.
inline PatternArray patternsOf(const Matrix& values, Conversion conversion, const char* name) {
    requireShape(values, name);
    return PatternArray(values.data(), size_t(values.shape(0)), size_t(values.shape(1)), conversion,
                        name);
}

template <class T>
T valueOf(Expected<T> result) {
    if (!result) throw py::value_error(result.error());
    return std::move(result).value();
}

inline void check(const Status& status) {
    if (!status) throw py::value_error(status.error());
}

template <class T>
py::array_t<T> arrayOf(const std::vector<T>& values, std::vector<py::ssize_t> shape) {
    py::array_t<T> result(shape);
    std::copy(values.begin(), values.end(), result.mutable_data());
    return result;
}

// Calls a Python function (or nothing for None) from a library callback that
// runs with the GIL released. A Python exception, Ctrl-C included, stops the
// computation with an error; rethrow() raises it once the GIL is back.
class Progress {
  public:
    explicit Progress(py::object callback) : callback_(std::move(callback)) {}

    template <class... Args>
    Status report(Args... args) {
        py::gil_scoped_acquire gil;
        try {
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            if (!callback_.is_none()) callback_(args...);
        } catch (...) {
            pending_ = std::current_exception();
            return Error{"stopped"};
        }
        return success();
    }

    void rethrow() {
        if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
    }

  private:
    py::object callback_;
    std::exception_ptr pending_;
};

// `outputs` values per row of `x` (`inputs` columns), each row's computed by
// `row(const double* in, double* out)`, without the GIL.
template <class Row>
py::array_t<double> mapRows(const Matrix& x, size_t inputs, size_t outputs, Row&& row) {
    requireShape(x, "X", inputs);
    const size_t P = size_t(x.shape(0));
    py::array_t<double> y({py::ssize_t(P), py::ssize_t(outputs)});
    const double* in = x.data();
    double* out = y.mutable_data();
    py::gil_scoped_release released;
    for (size_t p = 0; p < P; ++p) row(in + p * inputs, out + p * outputs);
    return y;
}

// Sends the process's standard output to /dev/null while it lives, when asked:
// the PLN core prints the training tools' console lines, which have no place in
// a quiet fit. Output of other threads in the meantime is lost too.
class QuietConsole {
  public:
    explicit QuietConsole(bool quiet) {
        if (!quiet) return;
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || ::dup2(null, STDOUT_FILENO) < 0) restore();
        if (null >= 0) ::close(null);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
    ~QuietConsole() { restore(); }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
};

void bindMlp(py::module_& module);
void bindPln(py::module_& module);
void bindFunclink(py::module_& module);
void bindKlt(py::module_& module);
void bindCluster(py::module_& module);

}  // namespace tarnova::python
