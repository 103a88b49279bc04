"""Piecewise linear networks, and what they tell about an MLP and the inputs."""

import tempfile

import numpy as np
from sklearn.utils.validation import check_is_fitted, check_X_y

from . import _core
from ._base import ToolRegressor
from ._validation import as_targets, check_int, check_varying_columns, patterns, printer

# The most modules the training tool starts from, and the size-prediction tool.
MOST_MODULES = 10
MOST_SIZING_MODULES = 12


class PiecewiseLinearRegressor(ToolRegressor):
    """A piecewise linear network trained and pruned as ``pwlfit`` does it.

    Training starts from `max_modules` clusters and deletes one module at a time
    down to `min_modules`, refitting after every deletion; every size it passes
    is kept.

    Parameters
    ----------
    max_modules : int, 1 to 10
        Clusters to start from (empty ones are dropped).
    min_modules : int, 1 to max_modules
        The module count at which pruning stops.
    n_modules : int or None
        The size whose network predicts; None takes the size with the least
        training error. Any size in ``module_errors_`` can be chosen, also after
        fitting, with ``set_params`` or ``select``.
    verbose : int
        1 prints the error after every refit.

    Attributes
    ----------
    module_errors_ : ndarray of shape (n, 2)
        Rows of (module count, MSE): first the global linear map alone (0
        modules), then every size pruning produced, largest first.
    n_modules_ : int
        The module count of the network that predicts.
    networks_ : dict
        The network of every size, by module count.
    """

    def __init__(self, max_modules=10, min_modules=1, n_modules=None, verbose=0):
        self.max_modules = max_modules
        self.min_modules = min_modules
        self.n_modules = n_modules
        self.verbose = verbose

    def fit(self, X, y):
        K = check_int(self.max_modules, "max_modules", 1, MOST_MODULES)
        Kmin = check_int(self.min_modules, "min_modules", 1, K)
        X, Y = self._training_data(X, y)
        check_varying_columns(X)
        global_error, sizes = _core.pln_fit(
            patterns(X, Y), X.shape[1], Y.shape[1], K, Kmin, "array",
            printer(self.verbose, "modules"),
        )
        self.networks_ = {count: network for count, _, network in sizes}
        self.module_errors_ = np.array(
            [(0, global_error)] + [(count, error) for count, error, _ in sizes], dtype=np.float64
        ).reshape(-1, 2)
        self.n_modules_ = self._chosen_size()
        return self

    def _chosen_size(self):
        if not self.networks_:
            raise ValueError(
                "Pruning produced no network: the clustering left no more modules than "
                f"min_modules ({self.min_modules}). Raise max_modules or lower min_modules."
            )
        if self.n_modules is None:
            rows = [row for row in self.module_errors_ if int(row[0]) in self.networks_]
            return int(min(rows, key=lambda row: (row[1], row[0]))[0])
        size = check_int(self.n_modules, "n_modules", 1)
        if size not in self.networks_:
            raise ValueError(f"n_modules = {size} is not among the sizes trained: "
                             f"{sorted(self.networks_)}.")
        return size

    def select(self, n_modules):
        """Makes the network of `n_modules` modules the one that predicts."""
        check_is_fitted(self, "networks_")
        self.n_modules = n_modules
        self.n_modules_ = self._chosen_size()
        return self

    @property
    def network_(self):
        check_is_fitted(self, "networks_")
        return self.networks_[self.n_modules_]

    def predict(self, X):
        check_is_fitted(self, "networks_")
        X = self._validate_data(X, reset=False, dtype=np.float64)
        size = self._chosen_size() if self.n_modules is not None else self.n_modules_
        return self._shaped(_core.pln_predict(self.networks_[size], X))


def _training_patterns(X, y, least=2):
    X, y = check_X_y(X, y, multi_output=True, y_numeric=True, dtype=np.float64)
    if X.shape[0] < least:
        raise ValueError(f"At least {least} samples are needed; got {X.shape[0]}.")
    check_varying_columns(X)
    Y, _ = as_targets(y)
    return X, Y


def predict_hidden_units(X, y, max_modules=12):
    """The MSE an MLP could reach per number of hidden units, as ``netwidth`` lists it.

    Returns a list of (hidden units, predicted MSE), starting with (0, the error
    of the global linear map).
    """
    K = check_int(max_modules, "max_modules", 1, MOST_SIZING_MODULES)
    X, Y = _training_patterns(X, y)
    return [
        (int(h), float(e))
        for h, e in _core.pln_predict_hidden_units(patterns(X, Y), X.shape[1], Y.shape[1], K, 1)
    ]


def rank_inputs(X, y, modules=30):
    """The inputs by importance, best first, as ``inputrank`` measures it.

    Returns a list of (input column, importance); the importances sum to 1.
    """
    K = check_int(modules, "modules", 1)
    X, Y = _training_patterns(X, y)
    with tempfile.TemporaryDirectory(prefix="tarnova-") as folder:
        importance = _core.pln_rank_inputs(patterns(X, Y), X.shape[1], Y.shape[1], K, folder)
    order = sorted(range(len(importance)), key=lambda i: -importance[i])
    return [(i, float(importance[i])) for i in order]
