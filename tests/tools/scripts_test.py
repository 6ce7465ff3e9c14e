"""The Python tools that are executable, started by name as README and the benchmarks say.

    scripts_test.py SOURCE_DIR

An executable script without a "#!" line is run by the shell as a shell script: each "import"
line starts ImageMagick's import, and the script stops at its first Python-only line.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else None


def executable_scripts():
    for folder in ("tools", "src", "bench", "tests"):
        for path in sorted((SOURCE / folder).rglob("*.py")):
            if os.access(path, os.X_OK):
                yield path


def interpreter(path):
    """The program a script's "#!" line names, or None without such a line."""
    with open(path, "rb") as script:
        first = script.readline().decode(errors="replace").strip()
    if not first.startswith("#!"):
        return None
    words = first[2:].split()
    if not words:
        return None
    if pathlib.Path(words[0]).name == "env" and len(words) > 1:
        return shutil.which(words[1])
    return words[0]


def run_by_name(path, arguments):
    """Runs the script by its name from bash, as a user types it. Without a display, the shell's
    reading of a script without "#!" cannot wait on one in ImageMagick's import."""
    environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run(["bash", "-c", '"$0" "$@"', str(path)] + arguments, env=environment,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)


class ToolScripts(unittest.TestCase):
    def test_executable_scripts_name_an_interpreter(self):
        scripts = list(executable_scripts())
        self.assertTrue(scripts)
        for path in scripts:
            with self.subTest(script=str(path.relative_to(SOURCE))):
                program = interpreter(path)
                self.assertIsNotNone(program, "no #! line")
                self.assertTrue(os.access(program, os.X_OK), "%s cannot be run" % program)

    def test_documented_scripts_run_by_name(self):
        with tempfile.TemporaryDirectory() as reports:
            cases = [
                ("tools/serverset/serverset.py", ["--help"], "--dir DIR"),
                ("tools/serverset/smtpd.py", ["--help"], "--port"),
                ("tools/tsan-summary.py", [reports, str(SOURCE)], "== both sides in the program's code: 0"),
            ]
            for script, arguments, shown in cases:
                with self.subTest(script=script):
                    ran = run_by_name(SOURCE / script, arguments)
                    self.assertEqual(ran.returncode, 0, ran.stderr)
                    self.assertIn(shown, ran.stdout)
                    self.assertEqual(ran.stderr, "")


if __name__ == "__main__":
    unittest.main()
