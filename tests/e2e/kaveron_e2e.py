"""Driving the real program through the platform's accessibility layer (AT-SPI).

A small library for end-to-end tests: start the stand-in back office and the
program, find controls by role and accessible name, press, type and wait.
Every wait polls the accessibility tree against a deadline; nothing sleeps a
fixed time and hopes. It expects to run inside the session that run_e2e.sh
prepares (a private X display, D-Bus session, AT-SPI bus and keyring).
"""

import json
import os
import re
import subprocess
import sys
import threading
import time
import urllib.parse
import urllib.request

import pyatspi

DEFAULT_TIMEOUT = 20.0
POLL_SECONDS = 0.05
# A window's tree is a few hundred nodes; far more means something is wrong.
NODE_LIMIT = 5000
# How long one call into the program may take before AT-SPI gives up on its
# reply. The default (under a second) is shorter than a press that builds a
# screen takes in a sanitizer build on a busy machine, and the press then
# fails although it happened.
CALL_TIMEOUT_MS = 10000
pyatspi.setTimeout(CALL_TIMEOUT_MS, 15000)


class E2EError(AssertionError):
    pass


class ProgramExited(E2EError):
    """The program is gone: nothing waited for can come any more."""


_STARTED = time.monotonic()


def log(text):
    print(f"[e2e {time.monotonic() - _STARTED:5.1f}s] " + text, flush=True)


def api(url, token=None, body=None, headers=None, method=None):
    """The "data" of the stand-in's JSON answer to a GET (or a POST of `body`, or `method`)."""
    request = urllib.request.Request(url, data=None if body is None else json.dumps(body).encode(), method=method,
                                     headers={"Accept": "application/json", "Content-Type": "application/json",
                                              **(headers or {})})
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.load(answer)["data"]


class BackOffice:
    """The stand-in's own routes, signed in as `email`; tests add what they read or write."""

    def __init__(self, base_url, email, password):
        session = api(base_url + "/auth/login", body={"email": email, "password": password})
        self.token = session["access_token"]
        self.owner_url = base_url + "/owner/" + session["slug"]

    def get(self, path):
        return api(self.owner_url + path, self.token)


def wait_until(condition, timeout=DEFAULT_TIMEOUT, what="condition"):
    """Polls `condition` until it returns something truthy; returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except ProgramExited:
            raise
        except Exception as error:  # the tree changes while it is walked
            last_error = error
        time.sleep(POLL_SECONDS)
    detail = f" (last error: {last_error})" if last_error else ""
    raise E2EError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")


class Visit:
    """One node met on a walk: its role and states (read once), its name
    (read when first asked for) and the visit of its parent (None for a
    window)."""

    __slots__ = ("node", "role", "states", "parent", "_name")

    def __init__(self, node, role, states, parent):
        self.node, self.role, self.states, self.parent = node, role, states, parent
        self._name = None

    @property
    def name(self):
        if self._name is None:
            try:
                self._name = self.node.name or ""
            except Exception:
                self._name = ""
        return self._name


class StandIn:
    """The stand-in back office on a free loopback port."""

    def __init__(self, executable, args=()):
        self.process = subprocess.Popen([executable, "--port", "0", *args], stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.base_url = None
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                break
            match = re.search(r"back office on (http://\S+)", line)
            if match:
                self.base_url = match.group(1)
                break
        if not self.base_url:
            self.stop()
            raise E2EError("the stand-in did not say where it listens")
        # Its access log, one line per request ("GET /api/v1/...?query -> 200"),
        # read all along so its pipe never fills; tests ask it what was sent.
        self._requests = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read_log, daemon=True).start()
        log("stand-in at " + self.base_url)

    def _read_log(self):
        for line in self.process.stdout:
            match = re.match(r"\[devserver\] (\S+) (\S+) -> (\d+)", line)
            if match:
                with self._lock:
                    self._requests.append((match.group(1), match.group(2), int(match.group(3))))

    def mark(self):
        """A point in the request log; `requests(since=mark)` gives what came after it."""
        with self._lock:
            return len(self._requests)

    def requests(self, since=0):
        """The requests after `since` as (method, target, status), target with its query."""
        with self._lock:
            return list(self._requests[since:])

    def sent(self, since, method, path, query=None):
        """The first request after `since` with `method`, a path ending in
        `path` and, when given, every key=value of `query` (a value None: the
        key absent); None while there is none."""
        for m, target, status in self.requests(since):
            url = urllib.parse.urlsplit(target)
            if m != method or not url.path.endswith(path):
                continue
            params = urllib.parse.parse_qs(url.query)
            if all((params.get(k) is None) if v is None else (params.get(k) == [v]) for k, v in (query or {}).items()):
                return (m, target, status)
        return None

    def stop(self):
        _stop(self.process)


def preferences():
    """The program's preference file, as {key: value text}."""
    values, key = {}, None
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "Kaveron", "KaveronPOS.ini")
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                key = line[1:-1]
            elif key and line.startswith("value="):
                values[key] = line[len("value="):]
    return values


class App:
    """The program under test, and its node in the accessibility tree."""

    def __init__(self, executable, api_url, name="kaveron-pos", extra_env=None):
        env = dict(os.environ)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
                    "KAVERON_E2E_API_URL": api_url, "QT_QPA_PLATFORM": "xcb"})
        env.update(extra_env or {})
        self.name = name
        # Its diagnostic lines go to a file (a pipe nobody reads would fill
        # and stall the program); a failing test prints the end of it.
        self.log_path = os.path.join(os.environ.get("HOME", "/tmp"), f"{name}-{time.monotonic_ns()}.log")
        self._log = open(self.log_path, "w")
        self.process = subprocess.Popen([executable], env=env, stdout=self._log, stderr=subprocess.STDOUT)
        try:
            self.node = wait_until(self._find_application, what=f"application {name!r} on the AT-SPI bus")
        except E2EError as error:
            # It never got to the test, so nobody else holds it to print its log.
            self.stop()
            raise E2EError(f"{error}\nlast lines of {name}:\n{self.log_tail()}") from None
        log(f"{name} is on the accessibility bus (pid {self.process.pid})")

    def _find_application(self):
        if self.process.poll() is not None:
            raise ProgramExited(f"{self.name} exited with {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is None:
                continue
            try:
                if application.get_process_id() == self.process.pid:
                    return application
            except Exception:
                if application.name == self.name:
                    return application
        return None

    def stop(self):
        _stop(self.process)
        self._log.close()

    def log_tail(self, lines=40):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    # ---- finding ----

    def walk(self, showing_only=True, limit=NODE_LIMIT):
        """Every node below the application, parents before children, as
        `Visit`s. The tree comes from another process: it is walked with an
        explicit stack and at most `limit` nodes, never by recursion; a node
        that goes away while it is read is passed over."""
        stack = []
        for index in range(self.node.childCount - 1, -1, -1):
            stack.append((self.node.getChildAtIndex(index), None))
        visited = 0
        while stack:
            node, parent = stack.pop()
            visited += 1
            if visited > limit:
                raise E2EError(f"the accessibility tree has more than {limit} nodes")
            if node is None:
                continue
            try:
                states = node.getState()
                if showing_only and not states.contains(pyatspi.STATE_SHOWING):
                    continue
                visit = Visit(node, node.getRoleName(), states, parent)
                count = node.childCount
            except Exception:
                continue
            yield visit
            for index in range(count - 1, -1, -1):
                try:
                    stack.append((node.getChildAtIndex(index), visit))
                except Exception:
                    pass

    def _matching(self, role, name):
        for visit in self.walk():
            if (role is None or visit.role == role) and _name_matches(visit.name, name):
                yield visit.node

    def find_all(self, role=None, name=None):
        """Every showing node below the application with `role` (AT-SPI role
        name, e.g. "push button", "text", "page tab") and `name` (exact text,
        or a compiled regular expression)."""
        return list(self._matching(role, name))

    def find(self, role=None, name=None, timeout=DEFAULT_TIMEOUT):
        """The first showing node with `role` and `name`, waiting for it."""
        return wait_until(lambda: next(self._matching(role, name), None), timeout,
                          what=f"{role or 'any role'} named {_describe(name)}")

    def names(self, role):
        return [node.name for node in self.find_all(role)]

    # ---- acting ----

    @staticmethod
    def press(node):
        action = node.queryAction()
        for index in range(action.nActions):
            if action.getName(index) in ("press", "click", "activate", "Press", "SetFocus") or index == 0:
                action.doAction(index)
                return
        raise E2EError(f"{node.name!r} has no action")

    @staticmethod
    def type_into(node, text):
        node.queryEditableText().setTextContents(text)

    @staticmethod
    def text_of(node):
        return node.queryText().getText(0, -1)

    @staticmethod
    def is_enabled(node):
        return node.getState().contains(pyatspi.STATE_ENABLED)

    def wait_enabled(self, role, name, timeout=DEFAULT_TIMEOUT):
        """The showing node with `role` and `name`, once it takes input."""
        return wait_until(lambda: next((n for n in self._matching(role, name) if self.is_enabled(n)), None),
                          timeout, what=f"{role} named {_describe(name)} to be enabled")

    @staticmethod
    def is_selected(node):
        return node.getState().contains(pyatspi.STATE_SELECTED)

    @staticmethod
    def is_checked(node):
        return node.getState().contains(pyatspi.STATE_CHECKED)

    def wait_gone(self, role, name, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: next(self._matching(role, name), None) is None, timeout,
                   what=f"{role} named {_describe(name)} to go away")


def _name_matches(node_name, wanted):
    if wanted is None:
        return True
    if isinstance(wanted, re.Pattern):
        return bool(wanted.search(node_name))
    return node_name == wanted


def _describe(name):
    return repr(name.pattern) if isinstance(name, re.Pattern) else repr(name)


def _stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def run(test, *, devserver, program, stand_in_args=()):
    """Runs `test(stand_in, start_app)`; start_app() starts the program once
    the stand-in (started with `stand_in_args`) is up. Everything started is
    stopped afterwards."""
    started = []
    stand_in = StandIn(devserver, stand_in_args)
    started.append(stand_in)

    def start_app(**kwargs):
        app = App(program, stand_in.base_url, **kwargs)
        started.append(app)
        return app

    try:
        test(stand_in, start_app)
    except E2EError as error:
        log("FAILED: " + str(error))
        for thing in started:
            if isinstance(thing, App):
                log(f"last lines of {thing.name}:\n" + thing.log_tail())
        return 1
    finally:
        for thing in reversed(started):
            thing.stop()
    log("passed")
    return 0


def main(test, stand_in_args=()):
    """Entry point for a test script: `main(test_function)`; the executables
    come from KAVERON_E2E_DEVSERVER and KAVERON_E2E_PROGRAM, `stand_in_args`
    are added to the stand-in's command line (its scripted faults)."""
    devserver = os.environ.get("KAVERON_E2E_DEVSERVER")
    program = os.environ.get("KAVERON_E2E_PROGRAM")
    if not devserver or not program:
        log("KAVERON_E2E_DEVSERVER and KAVERON_E2E_PROGRAM must name the executables")
        sys.exit(2)
    sys.exit(run(test, devserver=devserver, program=program, stand_in_args=stand_in_args))
