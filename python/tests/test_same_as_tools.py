"""Each estimator fitted on an array writes the weights its tool writes for the
same numbers in a pattern file, byte for byte."""

import numpy as np
import pytest

import tarnova
from conftest import regression_data, single_precision, write_patterns


@pytest.mark.parametrize("N, M, hidden, iterations", [(3, 2, 4, 15), (2, 1, 0, 3), (4, 1, 10, 30)])
def test_owohwo_weights_equal_mlptrain(tools, tmp_path, N, M, hidden, iterations):
    X, y = regression_data(P=150, N=N, M=M)
    write_patterns(tools.scratch / "data.tra", X, y)
    tools.run("mlptrain", tools.scratch / "data.tra", N, M, hidden, iterations)

    model = tarnova.OWOHWORegressor(hidden_units=hidden, iterations=iterations).fit(X, y)
    tarnova.save(model, tmp_path / "python.wts", training_name="data.tra")
    assert (tmp_path / "python.wts").read_bytes() == tools.bytes("result.wts")

    report = tools.bytes("result.txt").decode().split("MSE:")[1].split()
    assert len(model.training_error_) == iterations
    assert report[1::2] == ["%f" % e for e in model.training_error_]


def test_pruning_equals_netshrink(tools, tmp_path):
    X, y = regression_data(P=200, N=3, M=2)
    write_patterns(tools.scratch / "data.tra", X, y)
    model = tarnova.OWOHWORegressor(hidden_units=6, iterations=10).fit(X, y)
    tarnova.save(model, tools.scratch / "net.wts", training_name="data.tra")
    tools.run("netshrink", tools.scratch / "data.tra", tools.scratch / "net.wts", 3)

    pruned = model.prune(X, y, 3)
    tarnova.save(pruned, tmp_path / "pruned.wts", training_name="data.tra")
    assert (tmp_path / "pruned.wts").read_bytes() == tools.bytes("resultprune.wts")
    table = tools.bytes("resultfordisplay.txt").decode().split()
    assert table == ["%f" % e for e in model.pruning_errors(X, y)]
    assert pruned.hidden_units_ == 3


def test_pln_networks_and_errors_equal_pwlfit(tools, tmp_path):
    X, y = regression_data(P=300, N=3, M=2, seed=3)
    write_patterns(tools.scratch / "data.tra", X, y)
    tools.run("pwlfit", tools.scratch / "data.tra", 3, 2, 6, 2)

    model = tarnova.PiecewiseLinearRegressor(max_modules=6, min_modules=2).fit(X, y)
    listed = tools.bytes("wtfordisp.txt").decode().split()
    assert sorted(listed) == sorted(f"{k}.wts" for k in model.networks_)
    for size in model.networks_:
        model.select(size)
        tarnova.save(model, tmp_path / "pln.wts", training_name="data.tra")
        assert (tmp_path / "pln.wts").read_bytes() == tools.bytes(f"{size}.wts"), size

    table = tools.bytes("resultfordisplay.txt").decode().split()
    mine = {int(c): "%f" % e for c, e in model.module_errors_}
    # The tool's table runs from the global map (row 1 for 1 module to stop at is
    # also the global error) up through the pruned sizes.
    assert table[0] == mine[0]
    assert sorted(table[1:]) == sorted(mine[c] for c in mine if c >= 2)


def test_size_prediction_and_input_ranking_equal_netwidth_and_inputrank(tools):
    X, y = regression_data(P=400, N=4, M=1, seed=5)
    write_patterns(tools.scratch / "data.tra", X, y)
    tools.run("netwidth", tools.scratch / "data.tra", 4, 1, 12, 1)
    listed = tools.bytes("resultfordisplay.txt").decode().split()
    mine = tarnova.predict_hidden_units(X, y, max_modules=12)
    assert listed == [text for h, e in mine for text in (str(h), "%f" % e)]

    tools.run("inputrank", tools.scratch / "data.tra", 4, 1, 8)
    report = tools.bytes("resultinputrank.txt").decode().splitlines()
    weights = [line.split()[-1] for line in report if "importance weights" in line]
    ranking = dict(tarnova.rank_inputs(X, y, modules=8))
    assert weights == ["%f" % ranking[i] for i in range(4)]
    assert [i for i, _ in tarnova.rank_inputs(X, y, modules=8)] == sorted(
        range(4), key=lambda i: -ranking[i]
    )


def test_functional_link_weights_equal_polynet(tools, tmp_path):
    X, y = regression_data(P=200, N=3, M=2, seed=11)
    X, y = single_precision(X), single_precision(y)
    path = write_patterns(tools.scratch / "data.tra", X, y)
    tools.run("polynet", path, 3, 2, 2)
    model = tarnova.FunctionalLinkRegressor(degree=2).fit(X, y)
    tarnova.save(model, tmp_path / "fl.wts", training_name=str(path))
    assert (tmp_path / "fl.wts").read_bytes() == tools.bytes("weights1.wts")


def test_klt_matrix_equals_eigxform(tools, tmp_path):
    rng = np.random.default_rng(2)
    X = rng.normal(size=(150, 4)) @ rng.normal(size=(4, 4)) + 3.0
    path = write_patterns(tools.scratch / "data.tra", X)
    tools.run("eigxform", path, 4, 1, 4, 2)
    model = tarnova.KLTransform(n_components=2).fit(X)
    tarnova.save(model, tmp_path / "klt.txt", training_name=str(path))
    assert (tmp_path / "klt.txt").read_bytes() == tools.bytes("kltmatrix.txt")
    coordinates = tools.bytes("resultxklt.txt").decode().splitlines()[6:]
    mine = model.transform(X)
    assert coordinates == ["".join("%10.4f" % v for v in row) for row in mine]


@pytest.mark.parametrize(
    "kind, program, result",
    [
        (tarnova.SOMClustering, "mapgroup", "SomClust.wts"),
        (tarnova.KMeansClustering, "centroids", "centroidscenter.wts"),
    ],
)
def test_clustering_centers_equal_the_tools_and_predict_equals_nearcenter(
    tools, tmp_path, kind, program, result
):
    rng = np.random.default_rng(4)
    X = single_precision(
        np.vstack([rng.normal(c, 0.3, size=(40, 2)) for c in ((0, 0), (3, 0), (0, 3))])
    )
    path = write_patterns(tools.scratch / "data.tra", X)
    tools.run_with_partner(program, path, 2, 2, 3, 5)
    model = kind(n_clusters=3, iterations=5).fit(X)
    tarnova.save(model, tmp_path / "centers.wts", training_name=str(path))
    assert (tmp_path / "centers.wts").read_bytes() == tools.bytes(result)

    tools.run("nearcenter", tools.scratch / result)
    lines = tools.bytes("resultclass.txt").decode().splitlines()[6:]
    assert [int(line.split()[-1]) - 1 for line in lines] == list(model.predict(X))
