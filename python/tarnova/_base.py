"""What the regressors share: scikit-learn's input checks and the shape of y."""

import numpy as np
from sklearn.base import BaseEstimator, RegressorMixin

from ._validation import as_targets, check_samples


class ToolRegressor(RegressorMixin, BaseEstimator):
    """A regressor of one or more outputs (the tools' M)."""

    def _training_data(self, X, y, least=2):
        """X and y checked, y as columns of outputs; remembers whether y was 1-D."""
        X, y = self._validate_data(X, y, multi_output=True, y_numeric=True, dtype=np.float64)
        check_samples(self, X, least)
        Y, self._single_output = as_targets(y)
        return X, Y

    def _shaped(self, Y):
        """Predictions in the shape y had."""
        return Y[:, 0] if self._single_output else Y

    def _more_tags(self):
        # Every tool takes M outputs.
        return {"multioutput": True}
