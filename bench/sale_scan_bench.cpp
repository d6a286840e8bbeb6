// Scan to line on the sale screen against the bare lookup, on the ERP sandbox
// with 100,000 demo goods:
// - ours: the barcode typed into the headless sale screen's barcode box and
//   Enter; the goods looked up through the code finder (its own connection,
//   the statement log), the line added and the total shown;
// - reference: the code finder's lookup statement of the same barcode run on
//   an open connection to the same database, its row read.
// Each operation takes the next barcode of one list, the same list for both
// sides. Target: scan to line within 1.5x the bare lookup.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_pairs.h"
#include "bench/scratch_folder.h"
#include "erp-sandbox/sandbox.h"
#include "platform/db/connection.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/login.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {

constexpr int kGoods = 100000;

std::string Barcode(int n) {
    char body[16];
    std::snprintf(body, sizeof body, "880%04d%05d", 1000 + n / 100000, n % 100000);
    return std::string(body) + erp_sandbox::Ean13CheckDigit(body);
}

}  // namespace

int main() {
    const std::filesystem::path dir = bench::ScratchFolder("sale-bench");
    const std::filesystem::path manage = dir / "ERP_Manage.sqlite";
    std::printf("making the ERP sandbox with %d goods in %s ...\n", kGoods, dir.c_str());
    std::fflush(stdout);
    erp_sandbox::CreateSandbox(manage, {.goods = kGoods});

    sys::PlatformConfig config;
    config.registryFile = dir / "registry.ini";
    sys::SetConfig(config);
    sys::SetProgramFolder(dir);
    sys::SetCommand(kTestModeWord);
    double clock = 0;
    sys::SetElapsedSecondsSource([&clock] { return clock += 1; });  // the start-up's waits pass at once
    sys::SetEndProgramHook(sys::ThrowProgramEnd);
    db::SetDefaultBackend(erp_sandbox::MakeBackend(manage));
    auto& ui = forms::headless::Install();

    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    sale.Show();
    if (!ui.Boxes().empty() || sale.LblTodaySum.Caption() != "0") {
        std::fprintf(stderr, "the sale screen did not start: %s\n",
                     ui.Boxes().empty() ? "" : ui.Boxes().front().prompt.c_str());
        return 1;
    }

    // Barcodes spread over the goods, the same sequence for both sides.
    std::vector<std::string> barcodes;
    for (int i = 0; i < 257; ++i) barcodes.push_back(Barcode(1 + static_cast<int>((i * 7919L) % kGoods)));
    std::size_t oursNext = 0, refNext = 0;
    bool wrong = false;

    auto scan = [&] {
        // One line at a time: the grid does not grow from scan to scan.
        sale.sps.SetMaxRows(0);
        const std::string& code = barcodes[oursNext++ % barcodes.size()];
        forms::user::SetText(sale.TxtBarcode, code);
        forms::user::Press(sale.TxtBarcode, forms::vbKeyReturn);
        if (sale.sps.MaxRows() != 1 || sale.sps.GetText(salegrid::kBarcode, 1) != code || sale.TxtAmt.Text() == "0")
            wrong = true;
    };
    scan();
    Frm_Comm_CodeFind& finder = forms::Instance<Frm_Comm_CodeFind>();
    const std::string sQry = finder.sQry, sWhere = finder.sWhere;

    db::Connection bare;
    bare.Open(G_ConnMain);
    auto lookup = [&] {
        const std::string& code = barcodes[refNext++ % barcodes.size()];
        db::Recordset rs = bare.Query(CodeFindQuery(sQry, sWhere, "A.Barcode", code), 0);
        if (rs.Eof() || rs[1].TextOrEmpty() != code) wrong = true;
        bench::Keep(rs);
    };

    bench::PairTable table("sale screen on the ERP sandbox, 100,000 goods", 31);
    table.Run("scan to line vs bare lookup", 5, 0, scan, lookup, "ours/ref <= 1.5");
    bare.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (wrong) {
        std::fprintf(stderr, "a scan or a lookup did not find its goods\n");
        return 1;
    }
    return 0;
}
