"""Model selection on a Dask cluster gives the serial results."""

import faulthandler

import joblib
import numpy as np
import pytest
from sklearn.model_selection import GridSearchCV, KFold

import tarnova
from conftest import regression_data

distributed = pytest.importorskip("distributed")

# Starting worker processes can be slow on a busy machine; a cluster that never
# comes up must fail the run, not hang it.
DEADLINE = 300


def test_grid_search_on_a_local_dask_cluster_equals_the_serial_search():
    X, y = regression_data(P=150, N=3, M=1, seed=9)
    grid = {"hidden_units": [1, 2, 4, 6]}
    serial = GridSearchCV(tarnova.OWOHWORegressor(iterations=15), grid, cv=KFold(3)).fit(X, y)

    faulthandler.dump_traceback_later(DEADLINE, exit=True)
    try:
        with distributed.LocalCluster(
            n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None
        ) as cluster, distributed.Client(cluster, timeout=DEADLINE) as client:
            client.wait_for_workers(2, timeout=DEADLINE)
            with joblib.parallel_backend("dask"):
                remote = GridSearchCV(
                    tarnova.OWOHWORegressor(iterations=15), grid, cv=KFold(3)
                ).fit(X, y)
            workers = client.run(lambda: __import__("os").getpid())
    finally:
        faulthandler.cancel_dump_traceback_later()

    assert len(workers) == 2
    assert remote.best_params_ == serial.best_params_
    for key in ("mean_test_score", "std_test_score", "rank_test_score") + tuple(
        f"split{i}_test_score" for i in range(3)
    ):
        np.testing.assert_array_equal(remote.cv_results_[key], serial.cv_results_[key])
