"""Saving and opening estimators in the toolkit's own weights-file formats.

===========================  ===========================  =====================
estimator                    file                         written by the tool
===========================  ===========================  =====================
OWOHWORegressor              MLP weights file             mlptrain result.wts
PiecewiseLinearRegressor     PLN weights file             pwlfit <K>.wts
FunctionalLinkRegressor      functional link weights      polynet weights1.wts
KLTransform                  KLT matrix file              eigxform kltmatrix.txt
SOMClustering                cluster-center file          mapgroup SomClust.wts
KMeansClustering             cluster-center file          centroids centroidscenter.wts
===========================  ===========================  =====================
"""

import os

import numpy as np

from . import _core
from ._cluster import KMeansClustering, SOMClustering
from ._funclink import FunctionalLinkRegressor
from ._klt import KLTransform
from ._mlp import OWOHWORegressor
from ._pln import PiecewiseLinearRegressor

# What the first line records when no training_name is given.
DEFAULT_NAME = "array"


def _check_name(name):
    if not name or any(c.isspace() for c in name):
        raise ValueError(f"training_name must be one word without white space; got {name!r}.")
    return name


def save(estimator, path, training_name=None):
    """Writes a fitted estimator as the file its tool writes (see the table above).

    `training_name` is the training pattern file the first line records (the
    tools that check it, such as netshrink, compare it with their pattern file).
    """
    path = os.fspath(path)
    name = DEFAULT_NAME if training_name is None else _check_name(training_name)
    if isinstance(estimator, OWOHWORegressor):
        text = estimator.weights_
        if training_name is not None:
            text = name + "\n" + text.split("\n", 1)[1]
        with open(path, "w", encoding="latin-1", newline="") as out:
            out.write(text)
    elif isinstance(estimator, PiecewiseLinearRegressor):
        network = dict(estimator.network_, training_name=name)
        _core.pln_save(path, network)
    elif isinstance(estimator, FunctionalLinkRegressor):
        _core.funclink_save(path, dict(estimator.network_, training_file=name))
    elif isinstance(estimator, KLTransform):
        _core.klt_save(path, name, estimator.components_, estimator.n_components_)
    elif isinstance(estimator, (SOMClustering, KMeansClustering)):
        _core.cluster_save(path, name, estimator._algorithm, estimator.cluster_centers_)
    else:
        raise TypeError(f"Cannot save a {type(estimator).__name__}.")


def _fitted(estimator, inputs, outputs=None, **learned):
    """An estimator holding what a file gives, as if fitted."""
    for name, value in learned.items():
        setattr(estimator, name, value)
    estimator.n_features_in_ = inputs
    if outputs is not None:
        estimator._single_output = outputs == 1
    return estimator


def _mlp(text):
    shape = _core.mlp_describe(text)
    estimator = OWOHWORegressor(hidden_units=shape["Nh"])
    estimator._set_network(text)
    return _fitted(estimator, shape["N"], shape["M"], training_error_=np.empty(0))


def _pln(path):
    network = _core.pln_load(path)
    K = network["K"]
    return _fitted(
        PiecewiseLinearRegressor(max_modules=K, min_modules=K), network["N"], network["M"],
        networks_={K: network}, module_errors_=np.empty((0, 2)), n_modules_=K,
    )


def _funclink(path):
    network = _core.funclink_load(path)
    return _fitted(
        FunctionalLinkRegressor(degree=network["degree"]), network["N"], network["M"],
        network_=network,
    )


def _klt(path):
    matrix = _core.klt_load(path)
    return _fitted(
        KLTransform(n_components=matrix["K"]), matrix["vectors"].shape[0],
        components_=matrix["vectors"], n_components_=matrix["K"],
    )


def _centers(path):
    content = _core.cluster_load(path)
    centers = content["centers"]
    kind = SOMClustering if content["marker"] == _core.som_marker else KMeansClustering
    return _fitted(kind(n_clusters=centers.shape[0]), centers.shape[1], cluster_centers_=centers)


def load(path):
    """Opens a file written by a tool, the window program or save()."""
    path = os.fspath(path)
    with open(path, encoding="latin-1", newline="") as source:
        text = source.read()
    tokens = text.split(None, 6)
    if len(tokens) > 4 and tokens[4] == _core.mlp_algorithm_line:
        return _mlp(text)
    if len(tokens) > 5 and tokens[5] == _core.klt_marker:
        return _klt(path)
    if len(tokens) > 4 and tokens[4] in (_core.som_marker, _core.kmeans_marker):
        return _centers(path)
    kind = _pln_or_funclink(text.split())
    if kind is None:
        raise ValueError(f"{path} is not a weights file of the toolkit.")
    return kind(path)


def _pln_or_funclink(tokens):
    """Tells the two files apart by the count of numbers their header announces."""
    try:
        N, M, third = (int(t) for t in tokens[1:4])
    except (ValueError, IndexError):
        return None
    numbers = len(tokens) - 4
    if N < 1 or M < 1 or third < 1:
        return None
    if numbers == M * (N + 1) + 3 * N + third * (M * (N + 1) + N + 1):
        return _pln
    if third <= 3 and numbers == M * _core.funclink_term_count(N, third):
        return _funclink
    return None
