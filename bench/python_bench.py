#!/usr/bin/env python3
"""OWOHWORegressor fitted on 100,000 x 20 -> 3 in memory against mlptrain on the
same numbers from a pattern file: CPU time of each (least of two runs), and
whether both wrote the same weights file. Prints one row of bench.sh's table.

Needs PYTHONPATH=<build>/python and TARNOVA_BIN=<build>/bin.
"""

import os
import pathlib
import resource
import subprocess
import sys
import tempfile
import time

import numpy as np

import tarnova

P, N, M, HIDDEN, ITERATIONS = 100_000, 20, 3, 10, 10
BIN = pathlib.Path(os.environ["TARNOVA_BIN"])


def data():
    """Fixed-seed patterns, as text with six decimals and as the doubles that text reads as."""
    rng = np.random.default_rng(2024)
    X = rng.uniform(-1.0, 1.0, size=(P, N))
    Y = np.column_stack([np.tanh(X @ rng.normal(size=N) / 3.0) for _ in range(M)])
    text = "\n".join(" ".join("%.6f" % v for v in row) for row in np.hstack([X, Y])) + "\n"
    values = np.array(text.split(), dtype=np.float64).reshape(P, N + M)
    return text, values[:, :N], values[:, N:]


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_tool(scratch, patterns):
    (scratch / "temp.txt").write_text(f"{patterns}\n{N}\n{M}\n{HIDDEN}\n{ITERATIONS}\n")
    env = dict(os.environ, TARNOVA_SCRATCH=str(scratch))
    start = children_cpu()
    subprocess.run([str(BIN / "mlptrain")], cwd=scratch, env=env, check=True,
                   stdout=subprocess.DEVNULL)
    return children_cpu() - start


def fit(X, Y):
    start = time.process_time()
    model = tarnova.OWOHWORegressor(hidden_units=HIDDEN, iterations=ITERATIONS).fit(X, Y)
    return time.process_time() - start, model


def main():
    text, X, Y = data()
    with tempfile.TemporaryDirectory(prefix="tarnova-bench-python-") as folder:
        scratch = pathlib.Path(folder)
        patterns = scratch / "bench.tra"
        patterns.write_text(text)
        tool = min(run_tool(scratch, patterns) for _ in range(2))
        runs = [fit(X, Y) for _ in range(2)]
        estimator = min(seconds for seconds, _ in runs)
        tarnova.save(runs[0][1], scratch / "python.wts", training_name="bench.tra")
        same = (scratch / "python.wts").read_bytes() == (scratch / "result.wts").read_bytes()
    check = "same bits" if same else "DIFFERENT"
    work = f"{P}x{N}->{M}: mlptrain file | OWOHWORegressor"
    print("%-46s %12.3f %12.3f %-8s %s" % (work, tool, estimator, "s", check))
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
