"""The try command (tools/try.sh) as a user runs it, on a virtual display of its own.

    try_command_test.py SOURCE_DIR

Each case runs the command in a user home of the test's own and looks at what the user would:
the terminal, the windows on the display, the run folder and the home.
"""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else None
WINDOW_TITLE = "TAVLEX Assistant"
PROGRAM = "tavlex-assistant-sim"
# A first build of the program on a loaded machine included.
WINDOW_WAIT_S = 420
END_WAIT_S = 60


def login_dialog_size():
    form = ElementTree.parse(SOURCE / "src/account/QLoginForm.ui").getroot().find("widget")
    rect = form.find("property[@name='geometry']/rect")
    return int(rect.find("width").text), int(rect.find("height").text)


def tree_snapshot(folder):
    return {str(p.relative_to(folder)): p.read_bytes() if p.is_file() else None
            for p in sorted(folder.rglob("*"))}


def user_environment(home, display):
    env = {k: v for k, v in os.environ.items()
           if k not in ("QT_QPA_PLATFORM", "XAUTHORITY", "TAVLEX_ASSISTANT_CONFIG",
                        "SERVERSET_DIR")}
    # A desktop session's configuration folder, which must not lead the program into the home.
    env.update(HOME=str(home), DISPLAY=display, XDG_CONFIG_HOME=str(home / ".config"))
    return env


class VirtualDisplay:
    def __init__(self, work):
        self.number_file = work / "display"
        with open(self.number_file, "w") as number, open(work / "xvfb.log", "w") as log:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(number.fileno()), "-screen", "0", "1400x900x24"],
                pass_fds=(number.fileno(),), stdout=log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20
        while not self.number_file.read_text().strip():
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("Xvfb did not start: " + (work / "xvfb.log").read_text())
            time.sleep(0.1)
        self.name = ":" + self.number_file.read_text().strip()

    def program_windows(self):
        """(id, width, height) of every viewable top-level window of the program."""
        tree = subprocess.run(["xwininfo", "-display", self.name, "-root", "-children"],
                              capture_output=True, text=True).stdout
        found = []
        for wid, width, height in re.findall(
                r'^\s+(0x[0-9a-f]+) "%s": \("%s" "%s"\)\s+(\d+)x(\d+)' % (WINDOW_TITLE, PROGRAM, PROGRAM),
                tree, re.M):
            state = subprocess.run(["xwininfo", "-display", self.name, "-id", wid],
                                   capture_output=True, text=True).stdout
            if "IsViewable" in state:
                found.append((wid, int(width), int(height)))
        return found

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class TryRun:
    """tools/try.sh started in a process group of its own, its terminal output in a file."""

    def __init__(self, work, env, args=(), cwd=None):
        self.terminal_file = work / "terminal.txt"
        with open(self.terminal_file, "w") as terminal:
            self.process = subprocess.Popen(["bash", "tools/try.sh", *args], cwd=cwd or SOURCE,
                                            env=env, stdin=subprocess.DEVNULL, stdout=terminal,
                                            stderr=subprocess.STDOUT, start_new_session=True)

    def terminal(self):
        return self.terminal_file.read_text(errors="replace")

    def run_folder(self):
        found = re.search(r"(/tmp/tavlex-try\.\w+)", self.terminal())
        return pathlib.Path(found.group(1)) if found else None

    def wait(self, seconds):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.stop()
            raise AssertionError("the try command did not end:\n" + self.terminal())

    def stop(self):
        """Ends the run as Ctrl-C in its terminal would, then anything it left behind."""
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=END_WAIT_S)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        folder = self.run_folder()
        if folder:
            for pid in os.listdir("/proc"):
                try:
                    cmdline = pathlib.Path("/proc", pid, "cmdline").read_bytes()
                except OSError:
                    continue
                if pid.isdigit() and str(folder).encode() in cmdline:
                    os.kill(int(pid), signal.SIGKILL)


class TryCommandTest(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="tavlex-trytest."))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def keep_clean(self, run):
        self.addCleanup(lambda: run.run_folder() and shutil.rmtree(run.run_folder(), ignore_errors=True))
        self.addCleanup(run.stop)

    def test_each_run_reaches_the_login_dialog_in_a_home_of_its_own(self):
        # The user's home remembers an account the sample server knows: a program that looked
        # there would log in by itself instead of showing the login dialog.
        home = self.work / "home"
        log_dir = home / "TavLex Assistant Files/SEVER A/Log"
        log_dir.mkdir(parents=True)
        (log_dir / "setting.ini").write_text("[system]\nkey=0\nuser=13800000000\n")
        before = tree_snapshot(home)
        display = VirtualDisplay(self.work)
        self.addCleanup(display.close)

        run = TryRun(self.work, user_environment(home, display.name), ["--keep"])
        self.keep_clean(run)
        deadline = time.monotonic() + WINDOW_WAIT_S
        while not display.program_windows():
            self.assertIsNone(run.process.poll(), "the try command ended:\n" + run.terminal())
            self.assertLess(time.monotonic(), deadline, "no window:\n" + run.terminal())
            time.sleep(0.5)
        sizes = [(w, h) for _, w, h in display.program_windows()]
        self.assertEqual(sizes, [login_dialog_size()], run.terminal())

        # The terminal names the logs and where the codes arrive; the build and the program
        # write into the logs only.
        terminal = run.terminal()
        folder = run.run_folder()
        for path in ("build.log", "program.log", "servers/sms.log", "servers/cloudmail.log"):
            self.assertIn(str(folder / path), terminal)
        shown = set(terminal.splitlines())
        for log in ("build.log", "program.log"):
            lines = {line for line in (folder / log).read_text(errors="replace").splitlines() if line}
            self.assertTrue(lines, log)
            self.assertFalse(lines & shown, "%s lines on the terminal:\n%s" % (log, terminal))
        # Only the program and what it links is built.
        built = set(re.findall(r"Built target (\S+)", (folder / "build.log").read_text()))
        self.assertIn(PROGRAM, built)
        extra = {t for t in built if t.startswith("Test") or t.endswith("_screens")
                 or t in ("LinkCloseRace", "testsupport")}
        self.assertFalse(extra, "built for nothing: %s" % sorted(extra))

        self.assertTrue((folder / "home/TavLex Assistant Files/SEVER A/Log/setting.ini").is_file())
        run.stop()
        self.assertEqual(tree_snapshot(home), before, "the user's home was changed")
        self.assertTrue((folder / "program.log").is_file(), "--keep keeps the run folder")

    def test_a_failed_build_says_so_with_the_log_and_its_end(self):
        # A project whose program does not compile, beside the real try command.
        project = self.work / "project"
        (project / "tools").mkdir(parents=True)
        for script in ("try.sh", "try-session.sh", "setup.sh"):
            shutil.copy(SOURCE / "tools" / script, project / "tools" / script)
        (project / "tools/packages.txt").write_text("# nothing to install\n")
        (project / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.20)\nproject(broken CXX)\n"
            "add_executable(%s main.cpp)\n" % PROGRAM)
        (project / "main.cpp").write_text("int main() { return missing_on_purpose(); }\n")

        env = user_environment(self.work / "home", ":0")
        run = TryRun(self.work, env, cwd=project)
        self.keep_clean(run)
        self.assertNotEqual(run.wait(120), 0)
        terminal = run.terminal()
        log = run.run_folder() / "build.log"
        self.assertIn(str(log), terminal)
        self.assertIn("failed", terminal)
        self.assertIn("missing_on_purpose", terminal)  # the log's end, with the compiler's error
        self.assertIn("missing_on_purpose", log.read_text())


if __name__ == "__main__":
    unittest.main(verbosity=2)
