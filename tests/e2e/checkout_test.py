"""One cash sale, as the owner and as a cashier make it, through the
accessibility tree.

The program's saved printer is a network printer at a loopback listener this
test starts. The owner signs in (an account without an outlet of its own, so
the program picks the first outlet), adds two products (one with an add-on)
and pays cash; the stand-in must then hold exactly one new sale with the
lines, add-on and payment the cart had, the stock of both products must have
gone down by one, and the listener must have received the receipt. The owner
signs out and the cashier (whose sign-in names the outlet) makes the same
sale in the same program.
"""

import json
import os
import re
import socket
import threading

import kaveron_e2e as e2e

OWNER = ("owner@kopisenja.test", "demo-owner-123")
CASHIER = ("kasir@kopisenja.test", "demo-kasir-123")
AMERICANO, AIR_MINERAL, EXTRA_SHOT = 2, 10, 8  # the stand-in's seeded ids
PAID = 50000


class PrinterListener:
    """A network printer that keeps every byte it is sent."""

    def __init__(self):
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(4)
        self.port = self.server.getsockname()[1]
        self.received = bytearray()
        self.lock = threading.Lock()
        threading.Thread(target=self._serve, daemon=True).start()
        e2e.log(f"printer listener on 127.0.0.1:{self.port}")

    def _serve(self):
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self._take, args=(conn,), daemon=True).start()

    def _take(self, conn):
        with conn:
            while True:
                try:
                    chunk = conn.recv(65536)
                except OSError:
                    return
                if not chunk:
                    return
                with self.lock:
                    self.received.extend(chunk)

    def bytes(self):
        with self.lock:
            return bytes(self.received)


def save_printer_preferences(port):
    """The program's preference file, as its printer settings page leaves it
    after choosing a network printer."""
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "Kaveron")
    os.makedirs(folder, exist_ok=True)
    values = {"printer_type": "network", "printer_ip": "127.0.0.1", "printer_port": str(port),
              "printer_name": "Network Printer"}
    with open(os.path.join(folder, "KaveronPOS.ini"), "w") as f:
        for key, value in values.items():
            f.write(f"[{key}]\ntype=string\nvalue={value}\n\n")
        f.write("[printer_paper_size]\ntype=int\nvalue=58\n")


class BackOffice(e2e.BackOffice):
    """The stand-in's state, as the cashier sees it."""

    def __init__(self, base_url):
        super().__init__(base_url, *CASHIER)

    def sales(self):
        return self.get("/sales?per_page=500")

    def stock(self):
        rows = self.get("/stocks?outlet_id=1&per_page=100")
        return {r["product_id"]: r["quantity"] for r in rows if r["product_variant_id"] is None}


def check(condition, message):
    if not condition:
        raise e2e.E2EError(message)


def sell(app, office, printer, account):
    """Signs in from the sign-in screen, makes the sale and checks it."""
    email, password = account
    e2e.log("selling as " + email)
    sales_before = {s["id"] for s in office.sales()}
    stock_before = office.stock()
    printed_before = len(printer.bytes())

    app.type_into(app.find("text", "Email"), email)
    app.type_into(app.find("password text", "Password"), password)
    app.press(app.find("push button", "Masuk"))

    # Americano asks for its add-on; Air Mineral goes straight in. Both keep
    # their stock: the first tap must find it loaded.
    app.press(app.find("push button", re.compile(r"^Americano, .*, Stok [1-9]")))
    # Its one add-on group is a single choice (a radio button), ticked through
    # its toggle action as a screen reader does.
    app.press(app.find(None, "Extra Shot"))
    e2e.wait_until(lambda: app.find(None, "Extra Shot").getState().contains(e2e.pyatspi.STATE_CHECKED),
                   what="Extra Shot to be chosen")
    app.press(app.find("push button", "Tambah ke Keranjang"))
    app.wait_gone("push button", "Tambah ke Keranjang")
    app.press(app.find("push button", re.compile(r"^Air Mineral, .*, Stok [1-9]")))
    app.press(app.find("push button", re.compile(r"^Keranjang, 2 item")))

    app.press(app.find("push button", "Bayar"))
    app.press(app.find("push button", "Lewati"))
    # The payment methods load first and refill the amount with the total;
    # the button takes input once they are in (the total is pre-filled).
    app.wait_enabled("push button", "Konfirmasi Pembayaran")
    amount = app.find("text", "Jumlah Bayar")
    app.type_into(amount, str(PAID))
    e2e.wait_until(lambda: app.text_of(amount) == str(PAID), what=f"the amount field to read {PAID}")
    app.press(app.wait_enabled("push button", "Konfirmasi Pembayaran"))
    app.find("push button", "Transaksi Baru", timeout=30)

    receipt = e2e.wait_until(lambda: b"TOTAL" in printer.bytes()[printed_before:] and printer.bytes()[printed_before:],
                             timeout=30, what="the receipt at the printer listener")
    e2e.log(f"printer received {len(receipt)} bytes")

    new_sales = [s for s in office.sales() if s["id"] not in sales_before]
    check(len(new_sales) == 1, f"expected one new sale, found {len(new_sales)}")
    sale = new_sales[0]
    e2e.log("sale: " + json.dumps(sale)[:400])
    check(sale["payment_method"] == "cash", f"payment method {sale['payment_method']!r}")
    check(float(sale["amount_paid"]) == PAID, f"amount paid {sale['amount_paid']!r}")
    # Americano 15.000 with Extra Shot 5.000, and Air Mineral 5.000.
    check(float(sale["grand_total"]) == 25000, f"grand total {sale['grand_total']!r}")
    lines = sorted((i["product_id"], i["quantity"]) for i in sale["items"])
    check(lines == [(AMERICANO, 1), (AIR_MINERAL, 1)], f"sale lines {lines}")
    americano = next(i for i in sale["items"] if i["product_id"] == AMERICANO)
    options = [m.get("modifier_option_id") for m in americano.get("modifiers", [])]
    check(options == [EXTRA_SHOT], f"Americano's add-ons {options}")
    water = next(i for i in sale["items"] if i["product_id"] == AIR_MINERAL)
    check(not water.get("modifiers"), "Air Mineral carries add-ons")
    invoice = sale.get("invoice_number", "")
    check(invoice and invoice.encode() in receipt, f"the receipt does not name invoice {invoice!r}")

    stock_after = office.stock()
    for product in (AMERICANO, AIR_MINERAL):
        check(stock_after[product] == stock_before[product] - 1,
              f"stock of product {product}: {stock_before[product]} -> {stock_after[product]}")

    app.press(app.find("push button", "Transaksi Baru"))
    app.wait_gone("push button", "Transaksi Baru")


def sign_out(app):
    app.press(app.find("page tab", "Pengaturan"))
    app.press(app.find("push button", "Keluar"))
    # The confirmation lies over the page, so its "Keluar" comes after the
    # page's own in the tree.
    both = e2e.wait_until(lambda: len(app.find_all("push button", "Keluar")) == 2
                          and app.find_all("push button", "Keluar"), what="the sign-out confirmation")
    app.press(both[-1])
    app.find("text", "Email")


def test(stand_in, start_app):
    printer = PrinterListener()
    save_printer_preferences(printer.port)
    office = BackOffice(stand_in.base_url)

    app = start_app()
    sell(app, office, printer, OWNER)
    sign_out(app)
    sell(app, office, printer, CASHIER)


if __name__ == "__main__":
    e2e.main(test)
