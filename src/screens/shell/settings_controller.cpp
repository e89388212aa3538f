/*
 * Keeps the settings tab's state and its server work: stored session values, the entry list built
 * from that state, the outlets from the profile and the outlet switch. Async work runs in scope_,
 * and each task checks its token before touching members, so a destroyed controller is never
 * written to. State changes from tasks go out as changed; a switch also reports switchStarted,
 * then switchFailed or outletSwitched.
 */
#include "screens/shell/settings_controller.h"

#include "services/sales/payments_in_flight.h"

#include "base/log_categories.h"
#include "models/user.h"
#include "services/http/error_text.h"
#include "services/session/session_epoch.h"
#include "services/session/auth_service.h"
#include "services/session/preferences.h"
#include "services/session/session_store.h"
#include "services/session/tenant_service.h"

SettingsController::SettingsController(QObject* parent) : QObject(parent) {}

// Order is fixed: the optional entries (outlet switch only with more than one outlet, claims when
// allowed, laundry with its module) then the four that are always there. The last field is the
// badge count, nonzero only for claims. Example: two outlets and outlet name "A" give the subtitle
// "Sedang aktif: A".
QList<SettingsEntry> SettingsController::entries(const SettingsState& state) {
  using Kind = SettingsEntry::Kind;
  QList<SettingsEntry> list;
  if (state.outlets.size() > 1) {
    list.append({Kind::SwitchOutlet, QStringLiteral("swap_horiz"), QStringLiteral("Pindah Outlet"),
                 state.outletName.isEmpty() ? QStringLiteral("Pilih outlet yang dipakai bertransaksi")
                                            : QStringLiteral("Sedang aktif: ") + state.outletName,
                 0});
  }
  if (state.canConfirmClaims) {
    list.append({Kind::ConfirmClaims, QStringLiteral("redeem"), QStringLiteral("Konfirmasi Klaim"),
                 state.pendingClaims < 1
                     ? QStringLiteral("Penukaran poin & stamp dari aplikasi member")
                     : QString::number(state.pendingClaims) + QStringLiteral(" klaim menunggu konfirmasi"),
                 state.pendingClaims});
  }
  if (state.hasLaundryModule) {
    list.append({Kind::Laundry, QStringLiteral("laundry"), QStringLiteral("Laundry"),
                 QStringLiteral("Kain masuk, papan status, dan laporan"), 0});
  }
  list.append({Kind::StoreProfile, QStringLiteral("storefront"), QStringLiteral("Informasi Toko"),
               QStringLiteral("Nama toko, alamat, dan lainnya"), 0});
  list.append({Kind::Printer, QStringLiteral("print"), QStringLiteral("Pengaturan Printer"),
               QStringLiteral("Konfigurasi printer struk"), 0});
  list.append({Kind::Receipt, QStringLiteral("receipt_long"), QStringLiteral("Pengaturan Struk"),
               QStringLiteral("Logo, alamat, dan konten struk"), 0});
  list.append({Kind::About, QStringLiteral("info"), QStringLiteral("Tentang Aplikasi"),
               QStringLiteral("Versi dan informasi lainnya"), 0});
  return list;
}

// Reads synchronously and emits nothing; the claims entry needs both the loyalty module and
// permission to see its menu.
void SettingsController::readStoredSession() {
  state_.userName = Preferences::get(PreferenceKeys::userName);
  state_.userEmail = Preferences::get(PreferenceKeys::userEmail);
  state_.userRole = Preferences::get(PreferenceKeys::userRole);
  state_.outletName = Preferences::get(PreferenceKeys::outletName);
  state_.hasLaundryModule = SessionStore::hasModule(QStringLiteral("laundry"));
  state_.canConfirmClaims = SessionStore::hasModule(QStringLiteral("loyalty")) &&
                            SessionStore::canSeeMenu({QStringLiteral("loyalty")});
}

void SettingsController::loadOutlets() { scope_.start(runLoadOutlets()); }

QCoro::Task<> SettingsController::runLoadOutlets() {
  const TaskScope::Token alive = scope_.token();
  // Each load takes a new number; only the newest may write, so if two loads overlap the first
  // answer is dropped even when it arrives last.
  const quint64 load = outletLoads_.next();
  try {
    TenantService tenants;
    QCoro::Task<User> loading = tenants.getProfile();
    User profile = co_await std::move(loading);
    if (!alive || !outletLoads_.isCurrent(load)) co_return;
    state_.outlets = profile.outlets;
    emit changed();
  } catch (const std::exception& error) {
    // The entry stays away; the rest of the tab works without it.
    qCDebug(lcScreens).noquote() << "[SettingsScreen] Profile lookup failed:" << errorText(error);
  }
}

// True only when the stored name differs, so the caller redraws just then; no signal is sent.
bool SettingsController::refreshOutletName() {
  const QString name = Preferences::get(PreferenceKeys::outletName);
  if (name == state_.outletName) return false;
  state_.outletName = name;
  return true;
}

// Same pattern: true only on a real change, and the caller decides whether to redraw.
bool SettingsController::setPendingClaims(int count) {
  if (count == state_.pendingClaims) return false;
  state_.pendingClaims = count;
  return true;
}

bool SettingsController::switchOutlet(const Outlet& outlet) {
  // Set while a switch is in flight, so a second request is refused with false and no signal.
  if (switchingOutletId_) return false;
  // A payment on its way belongs to the outlet it was made in.
  if (PaymentsInFlight::instance().count() > 0) {
    emit switchFailed(QString::fromUtf8(PaymentsInFlight::kBusyText));
    return false;
  }
  // Set before switchStarted, so a listener that asks again during that signal is already refused.
  switchingOutletId_ = outlet.id;
  emit switchStarted();
  scope_.start(runSwitchOutlet(outlet));
  return true;
}

QCoro::Task<> SettingsController::runSwitchOutlet(Outlet outlet) {
  const TaskScope::Token alive = scope_.token();
  try {
    AuthService auth;
    QCoro::Task<AuthResponse> switching = auth.switchOutlet(outlet.id, outlet.name);
    co_await std::move(switching);
  } catch (const std::exception& error) {
    // A destroyed controller is left alone; otherwise the in-flight mark is cleared so another
    // switch can start.
    if (!alive) co_return;
    switchingOutletId_.reset();
    // Signed out before the answer came: nothing failed that anyone should hear.
    if (SessionEpoch::isEnded(error)) co_return;
    emit switchFailed(QStringLiteral("Gagal beralih outlet: ") + errorText(error));
    co_return;
  }
  if (!alive) co_return;
  // On success the shown name comes from the chosen outlet; changed redraws first, then
  // outletSwitched tells listeners.
  state_.outletName = outlet.name;
  switchingOutletId_.reset();
  emit changed();
  emit outletSwitched(outlet.name);
}

// Not run in scope_: a failure from logout reaches whoever awaits this task.
QCoro::Task<> SettingsController::signOut() {
  AuthService auth;
  QCoro::Task<> leaving = auth.logout();
  co_await std::move(leaving);
}
