"""Input checks shared by the estimators, with scikit-learn's conventions."""

import numbers

import numpy as np


def check_int(value, name, low, high=None):
    """An integer in low .. high (no upper bound when high is None)."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise ValueError(f"{name} must be an integer; got {value!r}.")
    if value < low or (high is not None and value > high):
        allowed = f"at least {low}" if high is None else f"between {low} and {high}"
        raise ValueError(f"{name} must be {allowed}; got {value}.")
    return int(value)


def check_samples(estimator, X, least):
    """Refuses fewer rows than the method needs."""
    n = X.shape[0]
    if n < least:
        word = "sample" if n == 1 else "samples"
        raise ValueError(
            f"{type(estimator).__name__} needs at least {least} samples; "
            f"got {n} {word} (n_samples = {n})."
        )


def check_varying_columns(X):
    """Refuses a constant column, which the tools cannot scale."""
    constant = np.flatnonzero(np.all(X == X[:1], axis=0))
    if constant.size:
        raise ValueError(
            f"Column {constant[0]} of X has the same value in every sample; "
            "this method cannot scale it. Remove the column."
        )


def as_targets(y):
    """y as a two-dimensional array of outputs, and whether it was one-dimensional."""
    y = np.asarray(y, dtype=np.float64)
    if y.ndim == 1:
        return y.reshape(-1, 1), True
    return y, False


def patterns(X, Y):
    """The rows of a pattern file: the inputs, then the outputs."""
    return np.ascontiguousarray(np.hstack([X, Y]), dtype=np.float64)


def printer(verbose, label):
    """A progress function printing one line per step when verbose, else None."""
    if not verbose:
        return None

    def report(step, error):
        print(f"{label} {step}: {error:.6f}", flush=True)

    return report
