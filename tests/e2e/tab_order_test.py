"""The Tab chain of the sign-in and payment pages, as a keyboard user and a
screen reader meet it: Tab keys go to the program through the X server, and
the focused control is read back from the accessibility tree. Every stop must
be named and showing, and the chain must read the page from top to bottom
(left to right within a row), with no stop that shows nothing.
"""

import re
import shutil
import subprocess
import sys

import pyatspi

import kaveron_e2e as e2e

CASHIER = ("kasir@kopisenja.test", "demo-kasir-123")
TAB = 0xFF09  # the X key symbol
LIMIT = 30


def focused(app):
    return next((v for v in app.walk() if v.states.contains(pyatspi.STATE_FOCUSED)), None)


def where(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x, extents.y, extents.width, extents.height


def stop_of(visit):
    return (visit.role, visit.name, where(visit.node))


def press_tab():
    pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_SYM)


def walk_chain(app):
    """The stops from the focused control round to it again."""
    first = e2e.wait_until(lambda: focused(app), what="a focused control")
    stops = [stop_of(first)]
    for _ in range(LIMIT):
        before = stops[-1]
        press_tab()
        now = e2e.wait_until(lambda: (lambda v: v and stop_of(v) != before and v)(focused(app)),
                             what=f"focus to move on from {before[1]!r}")
        if stop_of(now) == stops[0]:
            return stops
        stops.append(stop_of(now))
    raise e2e.E2EError(f"the Tab chain does not come round in {LIMIT} stops: {[s[1] for s in stops]}")


def starting_at(stops, name):
    names = [s[1] for s in stops]
    if name not in names:
        raise e2e.E2EError(f"{name!r} is not in the Tab chain {names}")
    at = names.index(name)
    return stops[at:] + stops[:at]


def check_chain(stops, expected, page):
    names = [s[1] for s in stops]
    e2e.log(f"{page}: " + " → ".join(f"{role} {name!r}" for role, name, _ in stops))
    if names != expected:
        raise e2e.E2EError(f"{page}: Tab goes {names}, expected {expected}")
    for index, (role, name, (x, y, w, h)) in enumerate(stops):
        if not name:
            raise e2e.E2EError(f"{page}: stop {index} ({role}) has no name")
        if w * h < 16 or x < 0 or y < 0:
            raise e2e.E2EError(f"{page}: stop {name!r} cannot be seen ({x},{y} {w}x{h})")
        if index == 0:
            continue
        _, before, (bx, by, bw, bh) = stops[index - 1]
        same_row = by < y + h and y < by + bh
        if same_row and x + w / 2 <= bx + bw / 2:
            raise e2e.E2EError(f"{page}: {name!r} stands left of {before!r} on its row")
        if not same_row and y <= by:
            raise e2e.E2EError(f"{page}: {name!r} stands above {before!r}")


def take_keyboard(app, field):
    """Gives the program's window the keyboard, as a window manager does on a
    click: without one, the X server keeps it from the window and Qt reports
    no control focused."""
    field.queryComponent().grabFocus()
    try:
        e2e.wait_until(lambda: focused(app), timeout=3, what="the window to take the keyboard")
        return
    except e2e.E2EError:
        pass
    xdotool = shutil.which("xdotool")
    if not xdotool:
        print("SKIP: the program's window cannot be given the keyboard without xdotool (package xdotool)")
        sys.exit(77)
    windows = subprocess.run([xdotool, "search", "--onlyvisible", "--pid", str(app.process.pid)],
                             capture_output=True, text=True, timeout=10).stdout.split()
    if not windows:
        raise e2e.E2EError("the program shows no window")
    subprocess.run([xdotool, "windowfocus", "--sync", windows[0]], check=True, timeout=10)
    e2e.wait_until(lambda: focused(app), what="the window to take the keyboard")


def test(stand_in, start_app):
    app = start_app()
    email = app.find("text", "Email")
    take_keyboard(app, email)

    stops = starting_at(walk_chain(app), "Email")
    check_chain(stops, ["Email", "Password", "Masuk", "Daftar sekarang"], "sign-in")

    app.type_into(app.find("text", "Email"), CASHIER[0])
    app.type_into(app.find("password text", "Password"), CASHIER[1])
    app.press(app.find("push button", "Masuk"))
    app.press(app.find("push button", re.compile(r"^Air Mineral, .*, Stok [1-9]")))
    app.press(app.find("push button", re.compile(r"^Keranjang, 1 item")))
    app.press(app.find("push button", "Bayar"))
    app.press(app.find("push button", "Lewati"))
    app.wait_enabled("push button", "Konfirmasi Pembayaran")
    methods = [s.name for s in app.walk() if s.role == "check box" and s.parent and s.parent.role != "page tab"]
    e2e.log("payment methods: " + ", ".join(methods))
    if "Tunai" not in methods:
        raise e2e.E2EError(f"no Tunai chip among {methods}")

    if not focused(app):
        app.find("text", "Jumlah Bayar").queryComponent().grabFocus()
    stops = starting_at(walk_chain(app), "Kembali")
    # The order's name is asked only where the kitchen takes orders.
    order_name = [n for n in ["Nama Pesanan / No. Meja"] if app.find_all("text", n)]
    check_chain(stops, ["Kembali", *methods, *order_name, "Jumlah Bayar", "Konfirmasi Pembayaran"], "payment")


if __name__ == "__main__":
    e2e.main(test)
