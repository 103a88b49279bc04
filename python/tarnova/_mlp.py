"""The multilayer perceptron trained by output and hidden weight optimization."""

import numpy as np
from sklearn.utils.validation import check_is_fitted

from . import _core
from ._base import ToolRegressor
from ._validation import as_targets, check_int, check_samples, check_varying_columns, patterns, printer

# The most hidden units the training tool accepts.
MOST_HIDDEN_UNITS = 10
# The name the weights file gives the training data of an array.
ARRAY_NAME = "array"


class OWOHWORegressor(ToolRegressor):
    """An MLP with one hidden layer trained by OWO-HWO, as ``mlptrain`` trains it.

    Parameters
    ----------
    hidden_units : int, 0 to 10
    iterations : int, at least 0
        Every step counts, accepted or retried, as in ``mlptrain``.
    verbose : int
        1 prints the error after every iteration.

    Attributes
    ----------
    training_error_ : ndarray of shape (iterations,)
        The mean squared error (summed over the outputs) after each iteration.
    weights_ : str
        The network as the text of the toolkit's MLP weights file.
    n_features_in_ : int
    """

    def __init__(self, hidden_units=10, iterations=50, verbose=0):
        self.hidden_units = hidden_units
        self.iterations = iterations
        self.verbose = verbose

    def fit(self, X, y):
        hidden = check_int(self.hidden_units, "hidden_units", 0, MOST_HIDDEN_UNITS)
        iterations = check_int(self.iterations, "iterations", 0)
        X, Y = self._training_data(X, y)
        check_varying_columns(X)
        text, errors = _core.mlp_train(
            patterns(X, Y),
            X.shape[1],
            Y.shape[1],
            hidden,
            iterations,
            ARRAY_NAME,
            printer(self.verbose, "iteration"),
        )
        self._set_network(text)
        self.training_error_ = np.asarray(errors, dtype=np.float64)
        return self

    def _set_network(self, text):
        shape = _core.mlp_describe(text)
        self.weights_ = text
        self.hidden_units_ = shape["Nh"]
        self.n_outputs_ = shape["M"]

    def predict(self, X):
        check_is_fitted(self, "weights_")
        X = self._validate_data(X, reset=False, dtype=np.float64)
        return self._shaped(_core.mlp_predict(self.weights_, X))

    def pruning_errors(self, X, y):
        """The predicted error with 0 ... hidden_units_ hidden units, as ``netshrink``."""
        errors, _ = self._prune(X, y, -1)
        return np.asarray(errors)

    def prune(self, X, y, hidden_units):
        """A new fitted estimator keeping the `hidden_units` best hidden units."""
        check_is_fitted(self, "weights_")
        keep = check_int(hidden_units, "hidden_units", 0, self.hidden_units_)
        _, text = self._prune(X, y, keep)
        pruned = OWOHWORegressor(hidden_units=keep, iterations=self.iterations,
                                 verbose=self.verbose)
        pruned._set_network(text)
        pruned.n_features_in_ = self.n_features_in_
        pruned._single_output = self._single_output
        pruned.training_error_ = np.empty(0)
        return pruned

    def _prune(self, X, y, keep):
        check_is_fitted(self, "weights_")
        X, y = self._validate_data(X, y, reset=False, multi_output=True, y_numeric=True,
                                   dtype=np.float64)
        Y, _ = as_targets(y)
        if Y.shape[1] != self.n_outputs_:
            raise ValueError(f"y has {Y.shape[1]} outputs; the network has {self.n_outputs_}.")
        check_samples(self, X, 2)
        return _core.mlp_prune(self.weights_, patterns(X, Y), keep)
