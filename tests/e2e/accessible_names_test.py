"""Every control an owner reaches from the shell's tabs has an accessible name.

Signs in as the owner, visits each tab and a few pages opened from them (the
cart after adding a product, the date filter and its range picker, the
add-transaction sheet, the settings pages), and on each walks the window's
accessibility tree. It fails, listing them, when a control a user acts on or a
list's row has no name (a screen reader would say only "button") or when a tab
strip does not report exactly one selected tab. The daily report's entries
must be rows of its transaction list, named by their texts in the report's
order.
"""

import datetime
import re
import uuid

import pyatspi

import kaveron_e2e as e2e

EMAIL = "owner@kopisenja.test"
PASSWORD = "demo-owner-123"

# Roles a user acts on.
ACTIONABLE = {"push button", "toggle button", "check box", "radio button", "text", "password text",
              "spin button", "combo box", "page tab", "menu item"}
# Roles a screen reader reads out, so they need a name too.
NAMED = ACTIONABLE | {"list item"}
SHELL_TABS = ["Kasir", "Riwayat", "Kas", "Laporan", "Pengaturan"]


def where(visit):
    """The nearest named ancestor, so that a report says where to look."""
    parent = visit.parent
    while parent is not None:
        if parent.name.strip():
            return f"{parent.role} {parent.name.strip()[:40]!r}"
        parent = parent.parent
    return "the window"


def problems_on_screen(app):
    """Unnamed controls among the showing nodes, and tab strips that do not
    report exactly one selected tab."""
    problems = []
    strips = {}
    nodes = 0
    for visit in app.walk():
        nodes += 1
        if visit.role in NAMED and not visit.name.strip():
            try:
                hint = (visit.node.description or "").strip()
            except Exception:
                hint = ""
            problems.append(f"unnamed {visit.role} in {where(visit)}" + (f" (description {hint!r})" if hint else ""))
        if visit.role == "page tab":
            # Keyed by the parent's visit itself (not its id()), which keeps
            # it alive: a freed visit's id can come back for another node.
            tabs = strips.setdefault(visit.parent, [])
            tabs.append((visit.name, visit.states.contains(pyatspi.STATE_SELECTED)))
    for tabs in strips.values():
        selected = [name for name, on in tabs if on]
        if len(selected) != 1:
            problems.append(f"tabs {[name for name, _ in tabs]} report selected: {selected}")
    return problems, nodes


class Walker:
    def __init__(self, app):
        self.app = app
        self.problems = []

    def check(self, page):
        found, nodes = problems_on_screen(self.app)
        e2e.log(f"walked {page}: {nodes} nodes")
        self.problems += [f"{page}: {item}" for item in found]


class ShellTabs:
    """The shell's tabs, found once: they stay for the whole session, so
    waiting for a selection asks five nodes instead of walking the window."""

    def __init__(self, app):
        self.app = app
        self.nodes = {name: app.find("page tab", name) for name in SHELL_TABS}

    def selected(self):
        return [name for name, node in self.nodes.items() if self.app.is_selected(node)]

    def select(self, name):
        self.app.press(self.nodes[name])
        e2e.wait_until(lambda: self.selected() == [name], what=f"{name} to be the one selected tab")


def cashier(app, tabs, walker):
    tabs.select("Kasir")
    app.find("push button", re.compile(r"^Americano, "))
    # A search term brings out the field's clear button.
    app.type_into(app.find("text", "Cari produk"), "Air")
    app.wait_gone("push button", re.compile(r"^Americano, "))
    product = app.find("push button", re.compile(r"^Air Mineral, "))
    walker.check("Kasir")
    app.press(product)
    app.press(app.find("push button", re.compile(r"^Keranjang, 1 item")))
    app.find("push button", "Bayar")
    walker.check("Kasir · keranjang")
    app.press(app.find("push button", "Kembali"))
    app.wait_gone("push button", "Bayar")


def history(app, tabs, walker):
    tabs.select("Riwayat")
    filter_button = app.find("push button", re.compile(r"^Filter Tanggal: "))
    app.find(None, re.compile(r"^INV-"))  # the sales have loaded; the sheet opens over them
    app.press(filter_button)
    custom = app.find(None, "Pilih Tanggal...")
    walker.check("Riwayat · filter tanggal")
    app.press(custom)
    cancel = app.find("push button", "Batal")
    walker.check("Riwayat · pilih rentang tanggal")
    app.press(cancel)
    app.wait_gone("push button", "Batal")


def cash_book(app, tabs, walker):
    tabs.select("Kas")
    app.find("push button", "Tambah Kas Keluar")
    # Its own tab strip, pressed as a screen reader presses it.
    income = app.find("page tab", "Kas Masuk")
    app.press(income)
    e2e.wait_until(lambda: app.is_selected(income), what="Kas Masuk to be selected")
    app.press(app.find("page tab", "Kas Keluar"))
    add = app.find("push button", "Tambah Kas Keluar")
    app.press(add)
    close = app.find("push button", "Tutup")
    walker.check("Kas · tambah kas keluar")
    app.press(close)
    app.wait_gone("push button", "Tutup")


api = e2e.api


class BackOffice(e2e.BackOffice):
    """The stand-in's own routes, as the owner."""

    def __init__(self, base_url):
        super().__init__(base_url, EMAIL, PASSWORD)

    def sell(self):
        """One cash sale now, so that the report's day has an entry at any hour."""
        body = {"outlet_id": 1, "payment_method": "cash", "amount_paid": 50000.0, "discount_amount": 0.0,
                "tax_amount": 0.0, "items": [{"product_id": 10, "quantity": 1, "discount": 0.0, "modifiers": []}]}
        api(self.owner_url + "/sales", self.token, body, {"Idempotency-Key": str(uuid.uuid4())})

    def invoices_of(self, day):
        sales = api(self.owner_url + f"/sales?outlet_id=1&per_page=500&start_date={day}&end_date={day}", self.token)
        # The report lists the day newest first; the stand-in writes its
        # times in several zones, so they are compared as points in time.
        def moment(sale):
            text = sale.get("created_at") or "1970-01-01T00:00:00Z"
            parsed = datetime.datetime.fromisoformat(text.replace("Z", "+00:00").replace(" ", "T"))
            return parsed if parsed.tzinfo else parsed.astimezone()
        return [s["invoice_number"] for s in sorted(sales, key=moment, reverse=True)]


ENTRY = re.compile(r"^(?P<invoice>INV-\S+), (?P<time>\d\d:\d\d|--:--), (?P<method>[^,]+), (?P<total>Rp[\d.]+)$")


def report(app, tabs, walker, office):
    tabs.select("Laporan")
    app.find("push button", re.compile(r"^Tanggal: "))
    listing = app.find("list", "Daftar Transaksi")
    rows = [listing.getChildAtIndex(i) for i in range(listing.childCount)]
    names = [row.name for row in rows if row is not None and row.getRoleName() == "list item"]
    unmatched = [name for name in names if not ENTRY.match(name)]
    if unmatched:
        raise e2e.E2EError(f"report entries not named by their texts: {unmatched[:3]}")
    shown = [ENTRY.match(name)["invoice"] for name in names]
    expected = office.invoices_of(datetime.date.today().isoformat())
    if shown != expected:
        raise e2e.E2EError(f"report entries {shown[:5]}... are not the day's sales newest first {expected[:5]}...")
    e2e.log(f"report lists {len(shown)} entries as rows")
    walker.check("Laporan")


# Settings entries and a control that shows once the page has loaded.
SETTINGS_PAGES = [
    ("Pengaturan Struk", "push button", "Simpan Pengaturan"),
    ("Konfirmasi Klaim", "push button", re.compile(r"^Konfirmasi Penyerahan ")),
    ("Laundry", "push button", "Kain Masuk"),
]


def open_settings_page(app, entry, role, marker):
    app.press(app.find("push button", entry))
    app.find(role, marker)


def back_to_settings(app):
    app.press(app.find("push button", "Kembali"))
    app.find("push button", "Keluar")


def settings(app, tabs, walker):
    tabs.select("Pengaturan")
    app.find("push button", "Keluar")
    walker.check("Pengaturan")
    for entry, role, marker in SETTINGS_PAGES:
        open_settings_page(app, entry, role, marker)
        walker.check("Pengaturan · " + entry)
        back_to_settings(app)
    # The printer page shows one card per printer kind.
    open_settings_page(app, "Pengaturan Printer", "push button", "Jaringan")
    for kind, marker in (("Jaringan", "IP Address"), ("Serial", "Muat ulang daftar port")):
        app.press(app.find("push button", kind))
        app.find(None, marker)
        walker.check("Pengaturan Printer · " + kind)
    back_to_settings(app)


def test(stand_in, start_app):
    office = BackOffice(stand_in.base_url)
    office.sell()
    app = start_app()
    app.type_into(app.find("text", "Email"), EMAIL)
    app.type_into(app.find("password text", "Password"), PASSWORD)
    walker = Walker(app)
    walker.check("Masuk")
    app.press(app.find("push button", "Masuk"))
    tabs = ShellTabs(app)
    for visit in (cashier, history, cash_book):
        visit(app, tabs, walker)
    report(app, tabs, walker, office)
    settings(app, tabs, walker)
    for line in walker.problems:
        e2e.log(line)
    if walker.problems:
        raise e2e.E2EError(f"{len(walker.problems)} accessibility problems")


if __name__ == "__main__":
    e2e.main(test)
