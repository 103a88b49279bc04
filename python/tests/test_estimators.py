"""The estimators as scikit-learn sees them: its own estimator checks, model
selection, pickling, refusal of bad input, progress and files."""

import pickle

import numpy as np
import pytest
from sklearn.base import clone
from sklearn.model_selection import GridSearchCV, KFold, cross_val_score
from sklearn.pipeline import make_pipeline
from sklearn.preprocessing import StandardScaler
from sklearn.utils.estimator_checks import parametrize_with_checks

import tarnova
from conftest import regression_data

# Small iteration counts keep the checks quick; each still trains for real.
ESTIMATORS = [
    tarnova.OWOHWORegressor(hidden_units=3, iterations=10),
    tarnova.PiecewiseLinearRegressor(max_modules=4),
    tarnova.FunctionalLinkRegressor(degree=2),
    tarnova.KLTransform(),
    tarnova.SOMClustering(n_clusters=3, iterations=10),
    tarnova.KMeansClustering(n_clusters=3, iterations=10),
]


@parametrize_with_checks(ESTIMATORS)
def test_scikit_learn_estimator_checks(estimator, check):
    check(estimator)


REGRESSORS = [e for e in ESTIMATORS if getattr(e, "_estimator_type", None) == "regressor"]


@pytest.mark.parametrize("regressor", REGRESSORS, ids=lambda e: type(e).__name__)
def test_regressors_in_pipeline_grid_search_and_cross_validation(regressor):
    X, y = regression_data(P=120, N=3, M=1)
    pipeline = make_pipeline(StandardScaler(), clone(regressor))
    scores = cross_val_score(pipeline, X, y, cv=KFold(3))
    assert scores.shape == (3,) and np.all(np.isfinite(scores))
    name = type(regressor).__name__.lower()
    grid = {
        "owohworegressor__hidden_units": [1, 3],
        "piecewiselinearregressor__max_modules": [3, 4],
        "functionallinkregressor__degree": [1, 2],
    }
    grid = {k: v for k, v in grid.items() if k.startswith(name)}
    search = GridSearchCV(pipeline, grid, cv=KFold(3)).fit(X, y)
    assert search.best_params_ and np.all(np.isfinite(search.cv_results_["mean_test_score"]))


@pytest.mark.parametrize("estimator", ESTIMATORS, ids=lambda e: type(e).__name__)
def test_pickled_estimators_predict_the_same(estimator):
    X, y = regression_data(P=90, N=2, M=1)
    fitted = clone(estimator).fit(X, y)
    again = pickle.loads(pickle.dumps(fitted))
    method = "transform" if hasattr(fitted, "transform") else "predict"
    np.testing.assert_array_equal(getattr(fitted, method)(X), getattr(again, method)(X))


@pytest.mark.parametrize("estimator", ESTIMATORS, ids=lambda e: type(e).__name__)
def test_saved_estimators_open_with_the_same_results(estimator, tmp_path):
    X, y = regression_data(P=90, N=2, M=2)
    if getattr(estimator, "_estimator_type", None) != "regressor":
        y = None
    fitted = clone(estimator).fit(X, y)
    tarnova.save(fitted, tmp_path / "model.wts")
    opened = tarnova.load(tmp_path / "model.wts")
    assert type(opened) is type(fitted)
    tarnova.save(opened, tmp_path / "again.wts")
    assert (tmp_path / "again.wts").read_bytes() == (tmp_path / "model.wts").read_bytes()
    method = "transform" if hasattr(fitted, "transform") else "predict"
    # The files hold rounded numbers (six decimals, four for the KLT); the MLP
    # keeps exactly what its file holds.
    tolerance = {"OWOHWORegressor": 0, "KLTransform": 1e-3}.get(type(fitted).__name__, 1e-4)
    np.testing.assert_allclose(
        getattr(opened, method)(X), getattr(fitted, method)(X), rtol=0, atol=tolerance * 50
    )


def test_opening_a_file_of_no_known_kind_is_refused(tmp_path):
    (tmp_path / "notes.txt").write_text("just some words\n1 2 3\n")
    with pytest.raises(ValueError, match="not a weights file"):
        tarnova.load(tmp_path / "notes.txt")


X_OK, Y_OK = regression_data(P=40, N=3, M=1)


def _with(value, row=3, column=1):
    X = X_OK.copy()
    X[row, column] = value
    return X


@pytest.mark.parametrize(
    "estimator, X, y, message",
    [
        (tarnova.OWOHWORegressor(), _with(np.nan), Y_OK, "NaN"),
        (tarnova.OWOHWORegressor(), _with(np.inf), Y_OK, "infinity"),
        (tarnova.OWOHWORegressor(), X_OK[:1], Y_OK[:1], "1 sample"),
        (tarnova.OWOHWORegressor(), X_OK, Y_OK[:-1], "inconsistent numbers of samples"),
        (tarnova.OWOHWORegressor(hidden_units=11), X_OK, Y_OK, "hidden_units must be between 0 and 10"),
        (tarnova.OWOHWORegressor(hidden_units=-1), X_OK, Y_OK, "hidden_units"),
        (tarnova.OWOHWORegressor(iterations=2.5), X_OK, Y_OK, "iterations must be an integer"),
        (tarnova.OWOHWORegressor(), np.column_stack([X_OK, np.ones(40)]), Y_OK, "Column 3"),
        (tarnova.PiecewiseLinearRegressor(), np.column_stack([X_OK, np.ones(40)]), Y_OK, "Column 3"),
        (tarnova.PiecewiseLinearRegressor(max_modules=11), X_OK, Y_OK, "max_modules"),
        (tarnova.PiecewiseLinearRegressor(max_modules=3, min_modules=4), X_OK, Y_OK, "min_modules"),
        (tarnova.FunctionalLinkRegressor(degree=4), X_OK, Y_OK, "degree"),
        (tarnova.KLTransform(n_components=4), X_OK, None, "n_components"),
        (tarnova.KMeansClustering(n_clusters=41), X_OK, None, "at least 41 samples"),
        (tarnova.KMeansClustering(n_clusters=3), np.zeros((10, 2)), None, "distinct"),
        (tarnova.SOMClustering(dimension=3), X_OK, None, "dimension"),
    ],
)
def test_bad_input_is_a_value_error_naming_the_problem(estimator, X, y, message):
    with pytest.raises(ValueError, match=message):
        estimator.fit(X, y)


def test_wrong_width_at_prediction_and_for_pruning():
    model = tarnova.OWOHWORegressor(hidden_units=2, iterations=3).fit(X_OK, Y_OK)
    with pytest.raises(ValueError, match="features"):
        model.predict(X_OK[:, :2])
    with pytest.raises(ValueError, match="hidden_units must be between 0 and 2"):
        model.prune(X_OK, Y_OK, 3)


def test_functions_refuse_bad_input():
    with pytest.raises(ValueError, match="max_modules"):
        tarnova.predict_hidden_units(X_OK, Y_OK, max_modules=13)
    with pytest.raises(ValueError, match="NaN"):
        tarnova.rank_inputs(_with(np.nan), Y_OK)


def test_verbose_prints_the_error_per_iteration(capsys):
    model = tarnova.OWOHWORegressor(hidden_units=2, iterations=4, verbose=1).fit(X_OK, Y_OK)
    lines = capsys.readouterr().out.splitlines()
    assert lines == [f"iteration {i + 1}: {e:.6f}" for i, e in enumerate(model.training_error_)]
    tarnova.PiecewiseLinearRegressor(max_modules=3, verbose=1).fit(X_OK, Y_OK)
    assert "modules 2:" in capsys.readouterr().out


def test_pruning_predicts_errors_that_fall_with_more_hidden_units():
    X, y = regression_data(P=200, N=3, M=1)
    model = tarnova.OWOHWORegressor(hidden_units=6, iterations=20).fit(X, y)
    errors = model.pruning_errors(X, y)
    assert len(errors) == 7 and np.all(np.diff(errors) <= 1e-12)
    pruned = model.prune(X, y, 2)
    assert pruned.hidden_units_ == 2 and model.hidden_units_ == 6
    assert pruned.score(X, y) <= model.score(X, y) + 1e-9


def test_fitting_releases_the_gil():
    import threading
    import time

    X, y = regression_data(P=20000, N=8, M=1)
    ticks = []
    done = threading.Event()

    def tick():
        while not done.is_set():
            ticks.append(time.perf_counter())
            time.sleep(0.001)

    thread = threading.Thread(target=tick)
    thread.start()
    started = time.perf_counter()
    tarnova.OWOHWORegressor(hidden_units=8, iterations=8).fit(X, y)
    took = time.perf_counter() - started
    done.set()
    thread.join()
    # A fit that held the GIL would starve the ticking thread for its whole run.
    assert took < 0.05 or len([t for t in ticks if t > started]) > 5
