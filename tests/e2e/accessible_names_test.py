"""Every control an owner reaches from the shell's tabs is named, and does
through the accessibility layer what it does with the mouse.

Signs in as the owner and visits each tab and pages opened from them (the
cart, its discount dialog and the payment page, the date filter and its range
picker, the add-entry sheet of the cash book, the settings pages, the laundry
board and its new-order form). On each it walks the window's accessibility
tree: every control a user acts on must have a name (a screen reader would say
only "button") and every tab strip exactly one selected tab. Then it uses the
page's chips, switches and tabs through their accessible actions, and sets the
fields of the checkout, the cash book and the laundry forms through
EditableText, as a screen reader or switch device does, and checks the effect
where it lands: the request the stand-in was sent, the value it saved, the
filter a list was asked with, the chosen state the control reports. While a
dialog or sheet is open, the controls under it must take no input. The daily
report's entries and the history's cards must be rows of their lists, named by
their texts in the server's order, and a history card's action opens its sale;
the laundry board's orders rows of its order list, named by their cards' texts,
each holding its card's buttons, one of which is pressed through the layer and
must move the order on. It fails listing every unnamed control or list row and
every control that did nothing.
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
# How long a control's effect may take to show before the control counts as
# doing nothing; a request goes out well within it even in a sanitizer build.
EFFECT_TIMEOUT = 10.0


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
    """Walks each page for names, and keeps what did nothing when used."""

    def __init__(self, app, stand_in, office):
        self.app = app
        self.stand_in = stand_in
        self.office = office
        self.problems = []

    def check(self, page):
        found, nodes = problems_on_screen(self.app)
        e2e.log(f"walked {page}: {nodes} nodes")
        self.problems += [f"{page}: {item}" for item in found]

    def expect(self, page, control, effect, what):
        """Waits for `effect` (polled until truthy, then returned) after
        `control` was used; a control whose effect does not come is noted as
        doing nothing, and the walk goes on."""
        try:
            return e2e.wait_until(effect, EFFECT_TIMEOUT, what)
        except e2e.E2EError:
            self.problems.append(f"{page}: {control} did nothing (expected {what})")
            return None

    def toggle(self, page, role, name, effect, what):
        """Uses the control through its own action (a chip's or switch's
        "Toggle", a button's "Press") and expects `effect`, given the
        control as it shows then (a set of chips may be built again)."""
        self.app.press(self.app.find(role, name))

        def happened():
            node = next(iter(self.app.find_all(role, name)), None)
            return node is not None and effect(node)

        return self.expect(page, f"{role} {name!r}", happened, what)

    def sent(self, mark, method, path, query=None):
        return lambda *_: self.stand_in.sent(mark, method, path, query)

    def covered(self, page, controls):
        """The page's controls under an open dialog or sheet take no input:
        assistive technology reaches them directly, past the scrim."""
        for role, name in controls:
            for node in self.app.find_all(role, name):
                if self.app.is_enabled(node):
                    self.problems.append(f"{page}: {role} {name!r} under the open dialog or sheet takes input")

    def fill(self, page, name, text, role="text"):
        """Sets a field through EditableText; it must then read `text`."""
        field = self.app.find(role, name)
        self.app.type_into(field, text)
        self.expect(page, f"field {name!r}", lambda: self.app.text_of(field) == text, f"it to read {text!r}")


def chosen(app):
    return lambda node: app.is_checked(node) or app.is_selected(node)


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


def category_chips(app, walker):
    page = "Kasir"
    ids = {c["name"]: c["id"] for c in walker.office.get("/categories")}
    for name, category in list(ids.items()) + [("Semua", None)]:
        label = "Kategori " + name
        mark = walker.stand_in.mark()
        app.press(app.find("push button", label))
        wanted = {"category_id": None if category is None else str(category)}
        walker.expect(page, f"chip {label!r}", walker.sent(mark, "GET", "/products", wanted),
                      f"products asked for with {wanted}")
        walker.expect(page, f"chip {label!r}",
                      lambda: any(app.is_selected(n) for n in app.find_all("push button", label)), "a selected state")


def checkout(app, walker):
    """Discount, payment method and order name through the layer; the sale
    the stand-in records must carry them."""
    page = "Kasir · pembayaran"
    before = {s["id"] for s in walker.office.get("/sales?per_page=500")}
    app.press(app.find("push button", "Diskon Keseluruhan"))
    app.find("text", "Nilai Diskon")
    walker.check("Kasir · diskon")
    walker.covered("Kasir · diskon", [("push button", "Bayar")])
    walker.toggle(page, "check box", "Persen (%)", app.is_checked, "a checked state")
    walker.fill(page, "Nilai Diskon", "10")
    app.press(app.find("push button", "Simpan"))
    app.wait_gone("text", "Nilai Diskon")

    app.press(app.wait_enabled("push button", "Bayar"))
    app.press(app.find("push button", "Lewati"))
    app.wait_enabled("push button", "Konfirmasi Pembayaran")
    walker.check(page)
    walker.toggle(page, "check box", "QRIS",
                  lambda node: app.is_checked(node) and not app.find_all("text", "Jumlah Bayar"),
                  "a checked state and no cash amount")
    walker.fill(page, "Nama Pesanan / No. Meja", "Meja 5")
    app.press(app.wait_enabled("push button", "Konfirmasi Pembayaran"))
    app.find("push button", "Transaksi Baru", timeout=30)
    sales = [s for s in walker.office.get("/sales?per_page=500") if s["id"] not in before]
    if len(sales) != 1:
        raise e2e.E2EError(f"expected one new sale, found {len(sales)}")
    sale = sales[0]
    # Air Mineral at 5.000, ten percent off.
    for key, wanted, control in (("payment_method", "qris", "chip 'QRIS'"),
                                 ("discount_amount", 500.0, "chip 'Persen (%)' or field 'Nilai Diskon'"),
                                 ("order_name", "Meja 5", "field 'Nama Pesanan / No. Meja'")):
        got = sale.get(key)
        if (float(got) if isinstance(wanted, float) and got is not None else got) != wanted:
            walker.problems.append(f"{page}: {control} did nothing: the sale has {key} {got!r}, not {wanted!r}")
    app.press(app.find("push button", "Transaksi Baru"))
    app.wait_gone("push button", "Transaksi Baru")


def cashier(app, tabs, walker):
    tabs.select("Kasir")
    app.find("push button", re.compile(r"^Americano, "))
    category_chips(app, walker)
    # A search term brings out the field's clear button.
    app.type_into(app.find("text", "Cari produk"), "Air")
    app.wait_gone("push button", re.compile(r"^Americano, "))
    product = app.find("push button", re.compile(r"^Air Mineral, "))
    walker.check("Kasir")
    app.press(product)
    app.press(app.find("push button", re.compile(r"^Keranjang, 1 item")))
    app.find("push button", "Bayar")
    walker.check("Kasir · keranjang")
    checkout(app, walker)


# A history card as the layer reads it: invoice, date, status, up to three
# item lines with their subtotals, the count of further lines, method, total.
CARD = re.compile(r"^(?P<invoice>INV-\S+), (?P<date>\d{1,2} \w{3} \d{4}, \d\d:\d\d|-), (?P<status>[^,]+)"
                  r"(?:, [^,]+ x\d+ Rp[\d.]+){0,3}(?:, \+\d+ item lainnya)?, (?P<method>[^,]*), (?P<total>Rp[\d.]+)$")


def history(app, tabs, walker):
    tabs.select("Riwayat")
    filter_button = app.find("push button", re.compile(r"^Filter Tanggal: "))
    listing = app.find("list", "Riwayat Transaksi")  # the sales have loaded; the sheet opens over them
    rows = [listing.getChildAtIndex(i) for i in range(listing.childCount)]
    rows = [row for row in rows if row is not None and row.getRoleName() == "list item"]
    unmatched = [row.name for row in rows if not CARD.match(row.name)]
    if unmatched:
        raise e2e.E2EError(f"history cards not named by their texts: {unmatched[:3]}")
    shown = [CARD.match(row.name)["invoice"] for row in rows]
    expected = walker.office.history_of(datetime.date.today().isoformat())
    if shown != expected:
        raise e2e.E2EError(f"history cards {shown[:5]}... are not today's sales in the server's order {expected[:5]}...")
    e2e.log(f"history lists {len(shown)} cards as rows")
    walker.check("Riwayat")

    # A card's action opens its sale, as a tap does.
    app.press(rows[0])
    app.find("label", "Detail Transaksi")
    walker.expect("Riwayat", f"card {shown[0]!r}", lambda: app.find_all("label", shown[0]),
                  f"the detail of {shown[0]}")
    app.press(app.find("push button", "Kembali"))
    app.find("list", "Riwayat Transaksi")

    app.press(filter_button)
    custom = app.find(None, "Pilih Tanggal...")
    walker.check("Riwayat · filter tanggal")
    walker.covered("Riwayat · filter tanggal", [("push button", re.compile(r"^Filter Tanggal: "))])
    app.press(custom)
    cancel = app.find("push button", "Batal")
    walker.check("Riwayat · pilih rentang tanggal")
    app.press(cancel)
    app.wait_gone("push button", "Batal")


CATEGORY = "Alat Tulis Uji"
DESCRIPTION = "Kertas struk uji"


def cash_book(app, tabs, walker):
    page = "Kas"
    tabs.select("Kas")
    app.find("push button", "Tambah Kas Keluar")
    # Its own tab strip, used as a screen reader uses it.
    walker.toggle(page, "page tab", "Kas Masuk",
                  lambda node: app.is_selected(node) and app.find_all("push button", "Tambah Kas Masuk"),
                  "a selected state and the income add button")
    walker.toggle(page, "page tab", "Kas Keluar",
                  lambda node: app.is_selected(node) and app.find_all("push button", "Tambah Kas Keluar"),
                  "a selected state and the expense add button")
    app.press(app.find("push button", "Tambah Kas Keluar"))
    app.find("push button", "Tutup")
    page = "Kas · tambah kas keluar"
    walker.check(page)
    walker.covered(page, [("push button", "Tambah Kas Keluar"), ("page tab", "Kas Masuk"), ("page tab", "Kasir")])

    mark = walker.stand_in.mark()
    app.press(app.wait_enabled("push button", "Tambah kategori"))
    walker.fill(page, "Nama kategori baru", CATEGORY)
    app.press(app.find("push button", "Simpan Kategori"))
    walker.expect(page, "field 'Nama kategori baru'", walker.sent(mark, "POST", "/finance-categories"),
                  "a new category sent")
    walker.expect(page, "drop-down 'Kategori'", lambda: app.find_all("combo box", "Kategori"),
                  "its name 'Kategori' with the new category chosen")
    walker.fill(page, "Jumlah", "12500")
    walker.fill(page, "Deskripsi", DESCRIPTION)
    app.press(app.find("push button", "Simpan"))
    app.wait_gone("push button", "Tutup")
    entry = walker.expect(page, "the add-entry form", lambda: next(
        (e for e in walker.office.get("/finances?type=expense&per_page=100") if e.get("description") == DESCRIPTION),
        None), f"an expense described {DESCRIPTION!r}")
    if entry:
        category = (entry.get("finance_category") or {}).get("name")
        if float(entry["amount"]) != 12500 or category != CATEGORY:
            walker.problems.append(f"{page}: the form saved amount {entry['amount']!r} in {category!r}")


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

    def history_of(self, day):
        """The day's sales as the history asks for them, in the server's order."""
        sales = api(self.owner_url + f"/sales?outlet_id=1&page=1&per_page=100&sort_by=created_at&order=desc"
                    f"&start_date={day}&end_date={day}", self.token)
        return [s["invoice_number"] for s in sales]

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


def report(app, tabs, walker):
    office = walker.office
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


def open_settings_page(app, entry, role, marker):
    app.press(app.find("push button", entry))
    app.find(role, marker)


def back_to_settings(app):
    app.press(app.find("push button", "Kembali"))
    app.find("push button", "Keluar")


def printer_page(app, walker):
    page = "Pengaturan Printer"
    open_settings_page(app, page, "push button", "Jaringan")
    # One card per printer kind.
    for kind, marker in (("Jaringan", "IP Address"), ("Serial", "Muat ulang daftar port")):
        walker.toggle(page, "push button", kind, lambda node, m=marker: app.is_selected(node) and app.find_all(None, m),
                      f"a selected state and {marker!r}")
        walker.check(f"{page} · {kind}")
    for paper in ("80mm", "58mm"):
        walker.toggle(page, "push button", paper, app.is_selected, "a selected state")
    for _ in range(2):  # on or off and back
        before = walker.office.get("/pos-settings")["auto_print_receipt"]
        app.wait_enabled("check box", "Auto Print Struk")
        walker.toggle(page, "check box", "Auto Print Struk",
                      lambda _: walker.office.get("/pos-settings")["auto_print_receipt"] == (not before),
                      f"auto print saved as {not before}")
    back_to_settings(app)


# Each switch and the key it is saved under: on the server, or (the four the
# server does not keep) only in the program's own copy of the settings.
RECEIPT_SWITCHES = {"Tampilkan Logo": "receipt_show_logo", "Tampilkan Alamat": "show_address",
                    "Tampilkan Telepon": "show_phone", "Tampilkan Kasir": "show_cashier",
                    "Tampilkan Pelanggan": "receipt_show_customer", "Tampilkan Info Loyalty": "receipt_show_loyalty",
                    "Tampilkan Tanggal & Waktu": "show_date_time", "Tampilkan Metode Bayar": "show_payment_method",
                    "Tampilkan Diskon": "show_discount", "Tampilkan Pajak": "show_tax",
                    "Tampilkan Footer": "show_footer", "Tampilkan Kebijakan": "receipt_show_policy"}


def saved_receipt_switches(office):
    server = office.get("/receipt-settings")
    local = e2e.preferences()
    saved = {}
    for key in RECEIPT_SWITCHES.values():
        if key.startswith("receipt_"):
            saved[key] = {"true": True, "false": False}.get(local.get(key))
        else:
            saved[key] = server.get(key)
    return saved


def receipt_page(app, walker):
    page = "Pengaturan Struk"
    open_settings_page(app, page, "push button", "Simpan Pengaturan")
    walker.check(page)
    wanted = {}
    for label, key in RECEIPT_SWITCHES.items():
        node = app.find("check box", label)
        wanted[key] = not app.is_checked(node)
        app.press(node)
    mark = walker.stand_in.mark()
    app.press(app.find("push button", "Simpan Pengaturan"))
    if walker.expect(page, "button 'Simpan Pengaturan'", walker.sent(mark, "POST", "/receipt-settings"), "a save"):
        # The program keeps its own copy once the server has answered.
        try:
            e2e.wait_until(lambda: saved_receipt_switches(walker.office) == wanted, EFFECT_TIMEOUT, "the saved switches")
        except e2e.E2EError:
            pass
        saved = saved_receipt_switches(walker.office)
        for label, key in RECEIPT_SWITCHES.items():
            if saved.get(key) != wanted[key]:
                walker.problems.append(f"{page}: switch {label!r} did nothing: {key} saved as {saved.get(key)!r}")
    back_to_settings(app)


def claims_page(app, walker):
    page = "Konfirmasi Klaim"
    open_settings_page(app, page, "push button", re.compile(r"^Konfirmasi Penyerahan "))
    walker.check(page)
    for label, kind in (("Poin", "point"), ("Stamp", "stamp"), ("Semua", None)):
        mark = walker.stand_in.mark()
        walker.toggle(page, "check box", "Filter " + label, app.is_checked, "a checked state")
        walker.expect(page, f"chip 'Filter {label}'", walker.sent(mark, "GET", "/loyalty/redemptions", {"type": kind}),
                      f"claims asked for with type {kind}")
    back_to_settings(app)


LAUNDRY_CHIPS = [("Diterima", "received"), ("Dicuci", "washing"), ("Siap", "ready"), ("Diambil", "delivered"),
                 ("Dibatalkan", "cancelled"), ("Semua", None)]
CUSTOMER = "Budi Aksesibel"
ORDER_ROW = re.compile(r"^(?P<ref>LDR-\d+|#\d+), (?P<time>\d{1,2} \w{3} \d{4}, \d\d:\d\d|-), (?P<status>[^,]+), "
                       r"Pelanggan (?P<customer>[^,]+)(, No\. HP [^,]+)?, Total Rp[\d.]+(, .+)?, (Lunas|Belum)$")


def order_board(app, walker):
    """The saved order as a row of the board's list, its buttons inside it;
    its next step pressed through the layer must reach the stand-in."""
    page = "Laundry"
    listing = app.find("list", "Daftar Order")

    def rows():
        found = [listing.getChildAtIndex(i) for i in range(listing.childCount)]
        return [row for row in found if row is not None and row.getRoleName() == "list item"]

    row = walker.expect(page, "the order list", lambda: next((r for r in rows() if CUSTOMER in r.name), None),
                        f"a row for {CUSTOMER!r}")
    if row is None:
        return
    unmatched = [r.name for r in rows() if not ORDER_ROW.match(r.name)]
    if unmatched:
        walker.problems.append(f"{page}: order rows not named by their cards' texts: {unmatched[:3]}")
    match = ORDER_ROW.match(row.name)
    if match and (match["status"], match["customer"]) != ("Diterima", CUSTOMER):
        walker.problems.append(f"{page}: the new order's row reads {row.name!r}")
    buttons = [row.getChildAtIndex(i) for i in range(row.childCount)]
    names = [(b.getRoleName(), b.name) for b in buttons if b is not None]
    # Paid when it was saved: the next step and the cancellation, no "Bayar".
    if names != [("push button", "Proses Cuci"), ("push button", "Batalkan")]:
        walker.problems.append(f"{page}: the new order's row holds {names}, not its card's buttons")
    walker.check(page + " · order")
    mark = walker.stand_in.mark()
    app.press(app.find("push button", "Proses Cuci"))
    walker.expect(page, "button 'Proses Cuci' of the order's row", walker.sent(mark, "POST", "/status"),
                  "a status move sent")
    walker.expect(page, "button 'Proses Cuci' of the order's row", lambda: [o["status"] for o in walker.office.get(
        "/laundry/orders?search=" + CUSTOMER.replace(" ", "%20"))["items"]] == ["washing"],
                  f"the order for {CUSTOMER!r} washing")
    walker.expect(page, "the order list", lambda: any(", Dicuci, " in r.name for r in rows() if CUSTOMER in r.name),
                  "the row reloaded as washing")


def laundry_pages(app, walker):
    page = "Laundry"
    open_settings_page(app, page, "push button", "Kain Masuk")
    walker.check(page)
    for label, status in LAUNDRY_CHIPS:
        mark = walker.stand_in.mark()
        walker.toggle(page, "check box", label, app.is_checked, "a checked state")
        walker.expect(page, f"chip {label!r}", walker.sent(mark, "GET", "/laundry/orders", {"status": status}),
                      f"orders asked for with status {status}")
    mark = walker.stand_in.mark()
    walker.fill(page, "Cari nota / pelanggan", "INV")
    walker.expect(page, "field 'Cari nota / pelanggan'", walker.sent(mark, "GET", "/laundry/orders", {"search": "INV"}),
                  "orders searched for")
    walker.fill(page, "Cari nota / pelanggan", "")

    app.press(app.find("push button", "Kain Masuk"))
    page = "Laundry · kain masuk"
    app.find("push button", "Simpan Kain Masuk")
    walker.check(page)
    for name, text in (("Nama Pelanggan", CUSTOMER), ("No. HP", "0812345"), ("Nama Item", "Bed Cover"),
                       ("Satuan", "pcs"), ("Harga Satuan", "15000"), ("Catatan Item", "Noda kopi")):
        walker.fill(page, name, text)
    walker.fill(page, "Catatan", "Cepat")
    quantity = app.find("text", re.compile(r"^Jumlah \("))
    app.type_into(quantity, "2")
    walker.expect(page, "field 'Jumlah'", lambda: app.find_all(None, re.compile(r"^Rp30\.000$")), "a total of Rp30.000")
    walker.toggle(page, "check box", "Tandai lunas",
                  lambda node: app.is_checked(node) and app.find_all("push button", re.compile(r"^Metode pembayaran")),
                  "the payment method choice")
    app.press(app.find("push button", re.compile(r"^Metode pembayaran")))
    app.find("push button", "QRIS")
    walker.covered(page + " · metode", [("push button", "Simpan Kain Masuk")])
    app.press(app.find("push button", "QRIS"))
    app.find("push button", "Metode pembayaran: QRIS")
    app.press(app.find("push button", "Simpan Kain Masuk"))
    if not walker.expect(page, "the new-order form", lambda: not app.find_all("push button", "Simpan Kain Masuk"),
                         "the order saved and the form closed"):
        app.press(app.find("push button", "Kembali"))
    orders = walker.expect(page, "the new-order form", lambda: walker.office.get(
        "/laundry/orders?search=" + CUSTOMER.replace(" ", "%20"))["items"], f"an order for {CUSTOMER!r}")
    if orders:
        order = orders[0]
        item = (order.get("items") or [{}])[0]
        got = {"customer_phone": order.get("customer_phone"), "note": order.get("note"),
               "payment_method": order.get("payment_method"), "service_name": item.get("service_name"),
               "unit": item.get("unit"), "quantity": float(item.get("quantity") or 0),
               "unit_price": float(item.get("unit_price") or 0), "item note": item.get("note")}
        wanted = {"customer_phone": "0812345", "note": "Cepat", "payment_method": "qris", "service_name": "Bed Cover",
                  "unit": "pcs", "quantity": 2.0, "unit_price": 15000.0, "item note": "Noda kopi"}
        for key in wanted:
            if got[key] != wanted[key]:
                walker.problems.append(f"{page}: the order has {key} {got[key]!r}, not {wanted[key]!r}")
        order_board(app, walker)
    back_to_settings(app)


def settings(app, tabs, walker):
    tabs.select("Pengaturan")
    app.find("push button", "Keluar")
    walker.check("Pengaturan")
    receipt_page(app, walker)
    claims_page(app, walker)
    laundry_pages(app, walker)
    printer_page(app, walker)


def test(stand_in, start_app):
    office = BackOffice(stand_in.base_url)
    office.sell()
    app = start_app()
    app.type_into(app.find("text", "Email"), EMAIL)
    app.type_into(app.find("password text", "Password"), PASSWORD)
    walker = Walker(app, stand_in, office)
    walker.check("Masuk")
    app.press(app.find("push button", "Masuk"))
    tabs = ShellTabs(app)
    try:
        for visit in (cashier, history, cash_book, report, settings):
            visit(app, tabs, walker)
    finally:
        for line in walker.problems:
            e2e.log(line)
    if walker.problems:
        raise e2e.E2EError(f"{len(walker.problems)} accessibility problems")


if __name__ == "__main__":
    e2e.main(test)
