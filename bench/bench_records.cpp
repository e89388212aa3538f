// Reading a 5,000-outlet tenant reply into records (decode as the client
// does, then the tenant service's reply handling) against a plain
// nlohmann::ordered_json parse of the same text (the JSON type our client
// decodes into).
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <string>

#include "services/http/http_client.h"
#include "services/http/json_nesting.h"
#include "services/session/tenant_service.h"

namespace {

// Builds the reply text once, on first call, so neither benchmark pays for building it inside its
// timed loop.
const QByteArray& tenantReply() {
  static const QByteArray text = [] {
    std::string s = R"({"data":{"id":1,"name":"Kopi Senja","slug":"kopi-senja","logo":"storage/logo.png",)"
                    R"("address":"Jl. Melati No. 5","phone":"021555","email":"halo@kopi.id","is_active":true,)"
                    R"("created_at":"2024-03-05T10:00:00.000000Z","updated_at":"2024-03-05T10:00:00.000000Z",)"
                    R"("outlets":[)";
    for (int i = 1; i <= 5000; ++i) {
      // The comma goes before every outlet but the first, so the 5,000-entry array stays valid
      // JSON.
      if (i > 1) s += ",";
      const std::string n = std::to_string(i);
      s += R"({"id":)" + n + R"(,"tenant_id":1,"name":"Outlet )" + n + R"(","code":"OUT-)" + n +
           R"(","address":"Jl. Cabang No. )" + n + R"(, Bandung","phone":"0812)" + n + R"(","is_active":true})";
    }
    // Closes the outlets array, the data object and the outer object.
    s += "]}}";
    return QByteArray::fromStdString(s);
  }();
  return text;
}

void TenantReply5000Outlets_baseline(benchmark::State& state) {
  const QByteArray& text = tenantReply();
  for (auto _ : state) {
    // Parses the whole reply into a tree that is never read.
    auto parsed = nlohmann::ordered_json::parse(text.constBegin(), text.constEnd());
    benchmark::DoNotOptimize(parsed);
  }
  // Throughput per round is the reply's size, so both sides' bytes-per-second figures compare
  // directly.
  state.SetBytesProcessed(state.iterations() * text.size());
}

void TenantReply5000Outlets_subject(benchmark::State& state) {
  const QByteArray& text = tenantReply();
  for (auto _ : state) {
    HttpResponse reply;
    reply.status = 200;
    reply.request.path = "/tenant";
    // Only the decoded body is kept.
    reply.body = JsonNesting::decode(text).body;
    Tenant tenant = TenantService::readTenant(reply);
    benchmark::DoNotOptimize(tenant);
    // A count other than 5,000 marks the run as failed rather than timing a short read.
    if (tenant.outlets.size() != 5000) state.SkipWithError("wrong outlet count");
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

}  // namespace

BENCHMARK(TenantReply5000Outlets_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(TenantReply5000Outlets_subject)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
