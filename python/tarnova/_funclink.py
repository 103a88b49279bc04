"""Functional link networks."""

import numpy as np
from sklearn.utils.validation import check_is_fitted

from . import _core
from ._base import ToolRegressor
from ._validation import check_int, patterns


class FunctionalLinkRegressor(ToolRegressor):
    """A functional link network trained as ``polynet`` trains it: a least-squares
    map from the polynomial terms of the inputs up to `degree` to the outputs.

    Attributes
    ----------
    network_ : dict
        The weights (one row of term weights per output) and the sizes.
    training_error_ : float
        The total mean squared error on the training data (single precision).
    """

    def __init__(self, degree=2):
        self.degree = degree

    def fit(self, X, y):
        degree = check_int(self.degree, "degree", 1, 3)
        X, Y = self._training_data(X, y)
        self.network_, self.training_error_ = _core.funclink_fit(
            patterns(X, Y), X.shape[1], Y.shape[1], degree, "array"
        )
        return self

    def predict(self, X):
        check_is_fitted(self, "network_")
        X = self._validate_data(X, reset=False, dtype=np.float64)
        return self._shaped(_core.funclink_predict(self.network_, X))
