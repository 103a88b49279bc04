"""Tarnova's methods as scikit-learn estimators.

Every estimator calls the same C++ libraries as the toolkit's tools, so a
network fitted here holds the weights the tool writes for the same numbers.
"""

from ._cluster import KMeansClustering, SOMClustering
from ._files import load, save
from ._funclink import FunctionalLinkRegressor
from ._klt import KLTransform
from ._mlp import OWOHWORegressor
from ._pln import PiecewiseLinearRegressor, predict_hidden_units, rank_inputs

__all__ = [
    "FunctionalLinkRegressor",
    "KLTransform",
    "KMeansClustering",
    "OWOHWORegressor",
    "PiecewiseLinearRegressor",
    "SOMClustering",
    "load",
    "predict_hidden_units",
    "rank_inputs",
    "save",
]
