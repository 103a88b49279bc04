#!/usr/bin/env python3
"""A tour of the tarnova package on the example data: fit, predict, size
prediction, pruning, a grid search on Dask, and saving a network for the window
program.

    export PATH=/usr/bin:$PATH PYTHONPATH=$PWD/build/python
    python3 examples/python/tour.py [--scheduler tcp://host:8786]

Without --scheduler the grid search runs on a local Dask cluster of two worker
processes (or serially when python3-distributed is missing).
"""

import argparse
import pathlib
import tempfile

import numpy as np
from sklearn.model_selection import GridSearchCV, KFold

import tarnova

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE.parent / "regression.tra"  # 4 inputs, 3 outputs per pattern


def load_patterns(path, inputs, outputs):
    values = np.loadtxt(path).reshape(-1, inputs + outputs)
    return values[:, :inputs], values[:, inputs:]


def grid_search(X, y, scheduler):
    search = GridSearchCV(
        tarnova.OWOHWORegressor(iterations=30), {"hidden_units": [2, 4, 6, 8]}, cv=KFold(3)
    )
    try:
        import distributed
        import joblib
    except ImportError:
        print("python3-distributed is not installed: searching serially")
        return search.fit(X, y)
    if scheduler:
        client = distributed.Client(scheduler)
    else:
        client = distributed.Client(
            distributed.LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None)
        )
    with client, joblib.parallel_backend("dask"):
        print("Dask workers:", len(client.scheduler_info()["workers"]))
        return search.fit(X, y)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--out", default=tempfile.gettempdir(), help="folder for the saved network")
    args = parser.parse_args()

    X, y = load_patterns(DATA, 4, 3)
    print(f"{len(X)} patterns of {X.shape[1]} inputs and {y.shape[1]} outputs from {DATA.name}")

    print("\nPredicted MSE per number of hidden units (netwidth):")
    for hidden, mse in tarnova.predict_hidden_units(X, y):
        print(f"  {hidden:3d}  {mse:.6f}")

    model = tarnova.OWOHWORegressor(hidden_units=8, iterations=40).fit(X, y)
    print(f"\nOWO-HWO, 8 hidden units: R^2 = {model.score(X, y):.4f}, "
          f"final MSE {model.training_error_[-1]:.6f}")
    print("first predictions:", np.round(model.predict(X[:2]), 4).tolist())

    print("\nPredicted error when pruning to 0 ... 8 hidden units (netshrink):")
    print("  " + "  ".join(f"{e:.4f}" for e in model.pruning_errors(X, y)))
    small = model.prune(X, y, 4)
    print(f"pruned to 4 hidden units: R^2 = {small.score(X, y):.4f}")

    search = grid_search(X, y, args.scheduler)
    print(f"\nGrid search: best {search.best_params_}, score {search.best_score_:.4f}")

    path = pathlib.Path(args.out) / "tour.wts"
    tarnova.save(search.best_estimator_, path, training_name=DATA.name)
    print(f"\nSaved the best network as {path}.")
    print("Open it in the window program (build/bin/Tarnova): MultiLayer Perceptron Nets >")
    print(f"Fast testing algorithm > Run, with the weights file {path}")
    print(f"and the testing file {DATA.parent / 'regression.tes'}.")
    again = tarnova.load(path)
    print(f"Opened again: {again.hidden_units_} hidden units, "
          f"R^2 = {again.score(X, y):.4f}")


if __name__ == "__main__":
    main()
