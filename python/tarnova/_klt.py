"""The Karhunen-Loeve transform."""

import numpy as np
from sklearn.base import BaseEstimator, TransformerMixin
from sklearn.utils import check_array
from sklearn.utils.validation import check_is_fitted

from . import _core
from ._validation import check_int, check_samples


class KLTransform(TransformerMixin, BaseEstimator):
    """The Karhunen-Loeve transform of ``eigxform``: the eigenvectors of the
    covariance of all columns, dominant first; the coordinates are projections of
    the raw values (the mean is not subtracted).

    Parameters
    ----------
    n_components : int or None
        Coordinates kept by transform(); None keeps all.

    Attributes
    ----------
    components_ : ndarray of shape (n_features, n_features)
        The eigenvectors as columns.
    eigenvalues_ : ndarray
    singular_values_ : ndarray
        Square roots of the eigenvalues (0 beyond the rank), as ``eigvalues``.
    explained_energy_ : ndarray
        The share of the energy the first 1, 2, ... coordinates keep, as ``Energy``.
    n_components_ : int
    """

    def __init__(self, n_components=None):
        self.n_components = n_components

    def fit(self, X, y=None):
        X = self._validate_data(X, dtype=np.float64)
        check_samples(self, X, 1)
        n = X.shape[1]
        k = n if self.n_components is None else check_int(self.n_components, "n_components", 1, n)
        basis = _core.klt_fit(X)
        self.components_ = basis["vectors"]
        self.eigenvalues_ = basis["values"]
        self.singular_values_ = basis["roots"]
        self.explained_energy_ = basis["energy"]
        self.n_components_ = k
        return self

    def transform(self, X):
        check_is_fitted(self, "components_")
        X = self._validate_data(X, reset=False, dtype=np.float64)
        return _core.klt_transform(self.components_, X, self.n_components_)

    def inverse_transform(self, X):
        check_is_fitted(self, "components_")
        Y = check_array(X, dtype=np.float64)
        if Y.shape[1] > self.components_.shape[0]:
            raise ValueError(f"X has {Y.shape[1]} coordinates; the transform has "
                             f"{self.components_.shape[0]}.")
        return _core.klt_inverse(self.components_, Y)
