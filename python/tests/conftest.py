"""Running the toolkit's tools on the same numbers the estimators get."""

import os
import pathlib
import subprocess
import time

import numpy as np
import pytest

BIN = pathlib.Path(
    os.environ.get("TARNOVA_BIN", pathlib.Path(__file__).resolve().parents[2] / "build" / "bin")
).resolve()


def write_patterns(path, *columns):
    """A pattern file whose numbers read back exactly as the given doubles."""
    rows = np.hstack([np.asarray(c, dtype=np.float64).reshape(len(c), -1) for c in columns])
    with open(path, "w") as out:
        for row in rows:
            out.write(" ".join(repr(float(v)) for v in row) + "\n")
    return path


class Tools:
    def __init__(self, scratch):
        self.scratch = scratch

    def run(self, program, *job):
        """Runs a tool on a job file in the scratch directory and returns its folder."""
        (self.scratch / "temp.txt").write_text("\n".join(str(token) for token in job) + "\n")
        env = dict(os.environ, TARNOVA_SCRATCH=str(self.scratch))
        done = subprocess.run(
            [str(BIN / program)], cwd=self.scratch, env=env, capture_output=True, timeout=120
        )
        assert done.returncode == 0, done.stderr.decode(errors="replace")
        return self.scratch

    def run_with_partner(self, program, *job, deadline=120):
        """Runs a clustering tool, taking the window program's turns through the
        flag file: 1 when the tool may publish, again after every 0, until -1."""
        (self.scratch / "temp.txt").write_text("\n".join(str(token) for token in job) + "\n")
        flag = self.scratch / "flag.txt"
        flag.write_text("1")
        env = dict(os.environ, TARNOVA_SCRATCH=str(self.scratch))
        tool = subprocess.Popen(
            [str(BIN / program)], cwd=self.scratch, env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        )
        end = time.monotonic() + deadline
        try:
            while tool.poll() is None and time.monotonic() < end:
                value = flag.read_text().strip()
                if value == "0":
                    flag.write_text("1")
                time.sleep(0.002)
            assert tool.poll() is not None, f"{program} did not finish within {deadline} s"
        finally:
            if tool.poll() is None:
                tool.kill()
            _, errors = tool.communicate()
        assert tool.returncode == 0, errors.decode(errors="replace")
        return self.scratch

    def bytes(self, name):
        return (self.scratch / name).read_bytes()


@pytest.fixture
def tools(tmp_path):
    scratch = tmp_path / "scratch"
    scratch.mkdir()
    if not (BIN / "mlptrain").exists():
        pytest.skip(f"the tools are not built in {BIN}")
    return Tools(scratch)


def single_precision(values):
    """Values a single-precision reader reads exactly as the doubles hold them."""
    return np.asarray(values, dtype=np.float32).astype(np.float64)


def regression_data(P=120, N=3, M=2, seed=7):
    """Smooth targets of a few inputs; every column varies."""
    rng = np.random.default_rng(seed)
    X = rng.uniform(-1.0, 1.0, size=(P, N))
    Y = np.column_stack([np.sin(X @ rng.normal(size=N)) + 0.1 * m for m in range(M)])
    return X, (Y[:, 0] if M == 1 else Y)
