"""Clustering by a self-organizing map and by k-means."""

import numpy as np
from sklearn.base import BaseEstimator, ClusterMixin
from sklearn.utils.validation import check_is_fitted

from . import _core
from ._validation import check_int, check_samples, printer


class _Clustering(ClusterMixin, BaseEstimator):
    _algorithm = None

    def fit(self, X, y=None):
        X = self._validate_data(X, dtype=np.float64)
        clusters = check_int(self.n_clusters, "n_clusters", 1)
        iterations = check_int(self.iterations, "iterations", 1)
        check_samples(self, X, max(2, clusters))
        self._check_parameters()
        centers, errors, projected = _core.cluster_fit(
            X, self._algorithm, clusters, iterations,
            printer(getattr(self, "verbose", 0), "iteration"),
        )
        self.cluster_centers_ = centers
        self.training_error_ = np.asarray(errors)
        self.projected_centers_ = projected[:, : getattr(self, "dimension", 2)]
        self.labels_, distances = _core.cluster_nearest(centers, X)
        self.inertia_ = float(np.sum(distances))
        return self

    def _check_parameters(self):
        pass

    def predict(self, X):
        """The nearest center of every row, as ``nearcenter`` assigns it (numbered from 0)."""
        check_is_fitted(self, "cluster_centers_")
        X = self._validate_data(X, reset=False, dtype=np.float64)
        return _core.cluster_nearest(self.cluster_centers_, X)[0]


class SOMClustering(_Clustering):
    """The one-dimensional self-organizing map of ``mapgroup``.

    Parameters
    ----------
    n_clusters : int
    iterations : int
        Passes over the data.
    dimension : int, 1 or 2
        The principal axes of the data onto which ``projected_centers_`` places
        the centers (the live plot of the window program uses two).
    verbose : int
        1 prints the quantization error after every pass.
    """

    _algorithm = "som"

    def __init__(self, n_clusters=8, iterations=10, dimension=2, verbose=0):
        self.n_clusters = n_clusters
        self.iterations = iterations
        self.dimension = dimension
        self.verbose = verbose

    def _check_parameters(self):
        check_int(self.dimension, "dimension", 1, 2)


class KMeansClustering(_Clustering):
    """The k-means clustering of ``centroids``: starting centers picked from the
    data with the toolkit's fixed seeds, then Lloyd iterations.

    Parameters
    ----------
    n_clusters : int
    iterations : int
    verbose : int
    """

    _algorithm = "kmeans"

    def __init__(self, n_clusters=8, iterations=10, verbose=0):
        self.n_clusters = n_clusters
        self.iterations = iterations
        self.verbose = verbose
