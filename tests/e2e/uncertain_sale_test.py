"""A sale whose answer is lost, through the accessibility tree.

The stand-in applies the first sale and closes its connection without the
answer. The cashier is told the payment is uncertain; "Bayar" then opens the
payment page on that attempt: cash and the amount fixed, with the line saying
why. "Batalkan percobaan ini", pressed through its accessible action, asks
first (the payment may already be recorded); once that is accepted the
checkout is the cashier's again, and the next payment records exactly one
sale of its own.
"""

import re

import kaveron_e2e as e2e

CASHIER = ("kasir@kopisenja.test", "demo-kasir-123")
ROTI_BAKAR = 7  # the stand-in's seeded id, Rp15.000
PAID = 20000
RETRY_LINE = "Pembayaran sebelumnya belum pasti; kirim ulang pembayaran yang sama."
END_ATTEMPT = "Batalkan percobaan ini"


class BackOffice(e2e.BackOffice):
    def __init__(self, base_url):
        super().__init__(base_url, *CASHIER)

    def sale_ids(self):
        return {s["id"] for s in self.get("/sales?per_page=500")}


def check(condition, message):
    if not condition:
        raise e2e.E2EError(message)


def editable(node):
    states = node.getState()
    return states.contains(e2e.pyatspi.STATE_EDITABLE) and not states.contains(e2e.pyatspi.STATE_READ_ONLY)


def open_checkout(app):
    """"Bayar" on the cart page, opening the cart first when it is not shown."""
    if not app.find_all("push button", "Bayar"):
        app.press(app.find("push button", re.compile(r"^Keranjang, 1 item")))
    app.press(app.find("push button", "Bayar"))


def pay(app, amount):
    """Fills the payment page's amount and confirms it."""
    field = app.find("text", "Jumlah Bayar")
    app.wait_enabled("push button", "Konfirmasi Pembayaran")
    app.type_into(field, str(amount))
    e2e.wait_until(lambda: app.text_of(field) == str(amount), what=f"the amount field to read {amount}")
    app.press(app.wait_enabled("push button", "Konfirmasi Pembayaran"))


def test(stand_in, start_app):
    office = BackOffice(stand_in.base_url)
    first_sales = office.sale_ids()

    app = start_app()
    app.type_into(app.find("text", "Email"), CASHIER[0])
    app.type_into(app.find("password text", "Password"), CASHIER[1])
    app.press(app.find("push button", "Masuk"))

    # The first try: applied by the stand-in, its answer lost.
    app.press(app.find("push button", re.compile(r"^Roti Bakar Cokelat, .*, Stok [1-9]")))
    open_checkout(app)
    app.press(app.find("push button", "Lewati"))
    pay(app, PAID)
    app.press(app.find("push button", "Mengerti", timeout=60))
    app.wait_gone("push button", "Mengerti")
    recorded = office.sale_ids() - first_sales
    check(len(recorded) == 1, f"the lost answer's sale is recorded once, found {len(recorded)}")

    # "Bayar" again: straight to the payment page, on the attempt in doubt.
    open_checkout(app)
    app.find("label", RETRY_LINE)
    amount = app.find("text", "Jumlah Bayar")
    check(app.text_of(amount) == str(PAID), f"the amount reads {app.text_of(amount)!r}")
    e2e.log("amount states: " + ", ".join(str(s) for s in amount.getState().getStates()))
    check(not editable(amount), "the amount of the attempt in doubt can be edited")
    # Typing through the accessibility layer changes nothing either.
    app.type_into(amount, "15000")
    check(app.text_of(amount) == str(PAID), f"the fixed amount took typed text: {app.text_of(amount)!r}")
    methods = [n for n in ("Tunai", "QRIS", "Kartu Debit") if app.find_all(None, n)]
    check(methods == ["Tunai"], f"methods offered on the retry: {methods}")
    app.find("label", "Rp5.000")  # the change of the money the first try took

    # Ending the attempt asks first, and says where to look.
    app.press(app.find("push button", END_ATTEMPT))
    app.find(None, "Batalkan percobaan ini?")
    app.find("label", re.compile(r"mungkin sudah tercatat.*Riwayat"))
    # The dialog's button lies over the page's, after it in the tree.
    both = e2e.wait_until(lambda: len(app.find_all("push button", END_ATTEMPT)) == 2
                          and app.find_all("push button", END_ATTEMPT), what="the confirmation's button")
    app.press(both[-1])
    app.wait_gone("push button", END_ATTEMPT)

    # The checkout is the cashier's again: the whole walk, the amount editable.
    open_checkout(app)
    app.press(app.find("push button", "Lewati"))
    amount = app.find("text", "Jumlah Bayar")
    e2e.wait_until(lambda: editable(amount), what="the amount to be editable")
    check(not app.find_all("label", RETRY_LINE), "the retry line stays after the attempt ended")
    pay(app, PAID)
    app.find("push button", "Transaksi Baru", timeout=30)

    fresh = office.sale_ids() - first_sales - recorded
    check(len(fresh) == 1, f"the payment after the ended attempt records one sale, found {len(fresh)}")
    app.press(app.find("push button", "Transaksi Baru"))
    app.wait_gone("push button", "Transaksi Baru")


if __name__ == "__main__":
    e2e.main(test, stand_in_args=("--lose-answer", "POST", "/sales"))
