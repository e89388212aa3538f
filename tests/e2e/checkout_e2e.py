#!/usr/bin/python3
"""One cash sale driven as a cashier would, through the accessibility tree.

Run by tests/e2e/run_checkout_e2e.sh inside a private X display and session
bus: the stand-in back office and a loopback printer listener are already up,
the program is started here against them (its printer preferences name
the listener). The scenario signs in as the
cashier, adds two products (one with an add-on), pays cash, and checks that
the stand-in recorded exactly one sale with the expected body, that the stock
went down, and that the listener received the receipt bytes.

Usage: checkout_e2e.py PROGRAM STAND_IN_BASE_URL PRINTER_CAPTURE_FILE
"""
import json
import os
import subprocess
import sys
import time
import urllib.request

import pyatspi

DEADLINE = 30.0


def wait_until(what, check, timeout=DEADLINE):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = check()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == name:
            return child
    return None


def names_match(actual, wanted):
    # Controls may add their state after a comma ("Keranjang, 2 item, Rp25.000").
    return actual == wanted or (actual or "").startswith(wanted + ",")


def find(root, role, name, visible_only=True):
    """The first node below root with this role (None: any) and accessible name, breadth first."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        if node is None:
            continue
        try:
            if (role is None or node.getRoleName() == role) and names_match(node.name, name):
                if not visible_only or node.getState().contains(pyatspi.STATE_SHOWING):
                    return node
            queue.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:  # a node that went away while walking
            continue
    return None


def press(app, role, name):
    node = wait_until(f"{role} '{name}'", lambda: find(app, role, name))
    node.queryAction().doAction(0)


def type_into(app, name, text):
    node = wait_until(f"field '{name}'", lambda: find(app, "text", name))
    node.queryEditableText().setTextContents(text)


def api(base_url, path, token=None, body=None):
    request = urllib.request.Request(base_url + path, data=None if body is None else json.dumps(body).encode(),
                                     headers={"Accept": "application/json", "Content-Type": "application/json"})
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.load(answer)


def stock_of(owner_url, token):
    rows = api(owner_url, "/stocks?outlet_id=1&per_page=100", token)["data"]
    return {r["product_id"]: r["quantity"] for r in rows if r["product_variant_id"] is None}


def main():
    program, base_url, capture = sys.argv[1], sys.argv[2], sys.argv[3]
    session = api(base_url, "/auth/login", body={"email": "kasir@kopisenja.test", "password": "demo-kasir-123"})["data"]
    owner_url = base_url + "/owner/" + session["slug"]
    token = session["access_token"]
    stock_before = stock_of(owner_url, token)
    sales_before = len(api(owner_url, "/sales?per_page=500", token)["data"])
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    proc = subprocess.Popen([program], env=env)
    try:
        app = wait_until("the program on the accessibility bus", lambda: app_named("KaveronPOS") or app_named("kaveron-pos"))
        type_into(app, "Email", "kasir@kopisenja.test")
        type_into(app, "Password", "demo-kasir-123")
        press(app, "push button", "Masuk")

        # Americano takes an add-on ("Extra Shot"); Air Mineral has none.
        press(app, None, "Americano")
        press(app, None, "Extra Shot")
        press(app, "push button", "Tambah ke Keranjang")
        press(app, None, "Air Mineral")

        press(app, "push button", "Keranjang")
        press(app, "push button", "Bayar")
        press(app, "push button", "Lewati")
        type_into(app, "Jumlah Bayar", "50.000")
        press(app, "push button", "Konfirmasi Pembayaran")
        wait_until("the success dialog", lambda: find(app, "label", "Transaksi Berhasil!"))

        receipt = wait_until("the receipt bytes", lambda: os.path.exists(capture) and os.path.getsize(capture) > 0
                             and open(capture, "rb").read())
        assert b"TOTAL" in receipt, "the receipt has no total line"
        press(app, "push button", "Transaksi Baru")
    finally:
        proc.terminate()
        proc.wait(timeout=10)

    sales = api(owner_url, "/sales?per_page=500", token)["data"]
    assert len(sales) == sales_before + 1, "not exactly one new sale"
    sale = sales[0]  # newest first
    assert sale["payment_method"] == "cash" and float(sale["amount_paid"]) == 50000.0, sale
    assert [(i["product_id"], i["quantity"]) for i in sale["items"]] == [(2, 1), (10, 1)], sale
    assert [m["modifier_option_id"] for m in sale["items"][0]["modifiers"]] == [8], sale
    # Americano 15000 + Extra Shot 5000, Air Mineral 5000.
    assert float(sale["grand_total"]) == 25000.0, sale
    stock_after = stock_of(owner_url, token)
    assert stock_after[2] == stock_before[2] - 1 and stock_after[10] == stock_before[10] - 1, (stock_before, stock_after)
    print("checkout e2e: one sale recorded, stock lowered, receipt printed")


if __name__ == "__main__":
    main()
