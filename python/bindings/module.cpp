// The extension module: thin calls into the toolkit's libraries.
#include "python/bindings/support.h"

PYBIND11_MODULE(_core, module) {
    module.doc() = "Bindings over the Tarnova libraries; use the tarnova package.";
    tarnova::python::bindMlp(module);
    tarnova::python::bindPln(module);
    tarnova::python::bindFunclink(module);
    tarnova::python::bindKlt(module);
    tarnova::python::bindCluster(module);
}
