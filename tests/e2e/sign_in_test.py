"""Sign in by the fields' accessible names and see the shell's tabs by name."""

import kaveron_e2e as e2e

EMAIL = "owner@kopisenja.test"
PASSWORD = "demo-owner-123"
TABS = ["Kasir", "Riwayat", "Kas", "Laporan", "Pengaturan"]


def test(stand_in, start_app):
    app = start_app()
    email = app.find("text", "Email")
    password = app.find("password text", "Password")
    app.find("push button", "Tampilkan password")
    app.type_into(email, EMAIL)
    app.type_into(password, PASSWORD)
    app.press(app.find("push button", "Masuk"))

    for tab in TABS:
        app.find("page tab", tab)
    shown = app.names("page tab")
    e2e.log("tabs: " + ", ".join(shown))
    missing = [tab for tab in TABS if tab not in shown]
    if missing:
        raise e2e.E2EError(f"tabs missing: {missing}")
    e2e.wait_until(lambda: app.is_selected(app.find("page tab", "Kasir")), what="the first tab to be selected")

    settings = app.find("page tab", "Pengaturan")
    app.press(settings)
    e2e.wait_until(lambda: app.is_selected(app.find("page tab", "Pengaturan")), what="Pengaturan to be selected")
    if app.is_selected(app.find("page tab", "Kasir")):
        raise e2e.E2EError("two tabs report selected")
    app.find("push button", "Keluar")


if __name__ == "__main__":
    e2e.main(test)
