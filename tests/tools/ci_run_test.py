#!/usr/bin/python3
"""CI's check for helpers left behind: a helper the tests leave running fails the run and is named and
ended; a helper that something else on the machine left to init does not count; the run keeps calling
the three make targets and keeps their failure.

CI runs in a copy of the repository's .ci/run and reaper, with `make` and `scripts/install-deps` standing
in for the real ones, so that the check itself is what is tested.

Usage: ci_run_test.py
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# Stands in for make: records its arguments, waits for the test where asked, leaves a helper running
# where asked, fails where asked.
FAKE_MAKE = """#!/usr/bin/env bash
echo "$*" >> "$CI_TEST_CALLS"
if [ "$1" = "${CI_TEST_PAUSE_ON:-}" ]; then
  touch "$CI_TEST_CALLS.paused"
  for _ in $(seq 300); do [ -e "$CI_TEST_CALLS.go" ] && break; sleep 0.1; done
fi
if [ "$1" = "${CI_TEST_LEAVE_ON:-}" ]; then
  # Detached and orphaned at once, as a worker whose test forgot it.
  setsid bash -c 'exec -a "$CI_TEST_MARK" sleep 120' </dev/null >/dev/null 2>&1 &
fi
[ "$1" != "${CI_TEST_FAIL_ON:-}" ]
"""


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def helpers(mark):
    """The running processes whose command line is `mark`, as the helpers of one case are named."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    args = cmdline.read()
            except OSError:
                continue
            if args.split(b"\0")[0] == mark.encode() and running(entry):
                found.append(int(entry))
    return found


class CiRun(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="ci-run-")
        self.addCleanup(shutil.rmtree, self.top)
        for part in (".ci/run", "tools/reap_left_behind.py"):
            os.makedirs(os.path.join(self.top, os.path.dirname(part)), exist_ok=True)
            shutil.copy2(os.path.join(TOP, part), os.path.join(self.top, part))
        os.makedirs(os.path.join(self.top, "scripts"))
        bin_dir = os.path.join(self.top, "bin")
        os.makedirs(bin_dir)
        for name, text in (("scripts/install-deps", "exit 0\n"), ("bin/make", FAKE_MAKE)):
            path = os.path.join(self.top, name)
            with open(path, "w") as out:
                out.write(text)
            os.chmod(path, 0o755)
        self.calls = os.path.join(self.top, "calls")
        # Named as an ExifTool worker, and by this case's folder, so that no other process is taken for it.
        self.mark = f"perl exiftool -stay_open True -@ - {self.top}"
        self.env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], CI_TEST_CALLS=self.calls,
                        CI_TEST_MARK=self.mark)
        # Whatever a case leaves is ended with it, also when it fails.
        self.addCleanup(self.end_helpers)

    def end_helpers(self):
        for pid in helpers(self.mark):
            os.kill(pid, signal.SIGKILL)

    def ci(self, **env):
        return subprocess.run([os.path.join(self.top, ".ci", "run")], env=dict(self.env, **env),
                              capture_output=True, text=True, timeout=60)

    def test_the_run_calls_every_target_and_keeps_their_outcome(self):
        cases = [  # make target that fails, CI's exit status
            ("", 0),
            ("test", 1),
            ("sanitize", 1),
            ("fuzz", 1),
        ]
        for fail_on, status in cases:
            with self.subTest(fail_on=fail_on):
                if os.path.exists(self.calls):
                    os.remove(self.calls)
                run = self.ci(CI_TEST_FAIL_ON=fail_on)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                with open(self.calls) as calls:
                    self.assertEqual(calls.read().splitlines(), ["test", "sanitize", "fuzz FUZZ_SECONDS=60"])
                self.assertNotIn("left processes behind", run.stdout)

    def test_a_helper_the_tests_leave_fails_the_run_and_is_ended(self):
        run = self.ci(CI_TEST_LEAVE_ON="sanitize")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("CI: the tests left processes behind:", run.stdout)
        self.assertIn(self.mark, run.stdout)
        self.assertEqual(helpers(self.mark), [], "the left helper was not ended")

    def test_a_helper_left_to_init_by_anything_else_does_not_count(self):
        run = subprocess.Popen([os.path.join(self.top, ".ci", "run")], env=dict(self.env, CI_TEST_PAUSE_ON="test"),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(lambda: run.poll() is None and run.kill())
        deadline = time.monotonic() + 30
        while not os.path.exists(self.calls + ".paused") and time.monotonic() < deadline:
            time.sleep(0.05)
        # While the tests run, a daemon of the machine starts: its parent ends at once, so it goes to init
        # (or to whatever reaps above this test), never to CI's reaper.
        subprocess.run(["setsid", "bash", "-c", 'exec -a "$CI_TEST_MARK" sleep 120 </dev/null >/dev/null 2>&1 &'],
                       env=self.env, check=True)
        deadline = time.monotonic() + 5
        while not helpers(self.mark) and time.monotonic() < deadline:
            time.sleep(0.05)
        outside = helpers(self.mark)
        self.assertEqual(len(outside), 1)
        open(self.calls + ".go", "w").close()
        output, _ = run.communicate(timeout=60)
        self.assertEqual(run.returncode, 0, output)
        self.assertNotIn("left processes behind", output)
        self.assertTrue(all(running(pid) for pid in outside), "CI ended a process it did not start")

if __name__ == "__main__":
    unittest.main()
