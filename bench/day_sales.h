// Sales days for the benches on the ERP sandbox: `days` days up to the
// report day 2026-12-12, `slipsPerDay` slips a day of `linesPerSlip` lines,
// every slip paid in cash or by card, a till deposit and a withdrawal each
// day; written in one transaction with prepared inserts.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "erp-sandbox/sqlite.h"

namespace bench {

// "yyyy-mm-dd" of the day `back` days before the report day.
inline std::string DayBefore(int back) {
    using namespace std::chrono;
    // The subtraction runs on a count of days and is then turned back into a calendar date, so
    // month and year ends come out right: 12 days back gives 2026-11-30.
    const year_month_day d{sys_days{year{2026} / December / 12} - days{back}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return text;
}

// One prepared insert, run once per row: the chained calls bind its parameters, numbered from 1,
// and Run writes the row. Bound values outlast a run, so a parameter left unbound would repeat the
// previous row's value.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) Fail(db);
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert& Text(int i, const std::string& v) {
        // SQLite takes its own copy here, because callers pass temporary strings that are gone
        // before Run is called.
        sqlite3_bind_text(st_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& Number(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    void Run() {
        // An insert gives no rows, so SQLITE_DONE is its only success; the reset then readies the
        // statement for new values.
        if (sqlite3_step(st_) != SQLITE_DONE) Fail(sqlite3_db_handle(st_));
        sqlite3_reset(st_);
    }

private:
    // std::exit does not unwind FillSales, so after a failed insert its commit is never reached.
    [[noreturn]] static void Fail(sqlite3* db) {
        std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_stmt* st_ = nullptr;
};

inline void FillSales(const std::filesystem::path& file, const char* adminCode, int days, int slipsPerDay,
                      int linesPerSlip) {
    erp_sandbox::SqliteDb db(file, false);
    sqlite3* h = db.Handle();
    db.Script("begin");
    Insert head(h,
                "insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, Jumun_Gu, Comp_no, user_id, User_name, "
                "MeaChul_Amt, Remk, Sale_Place, in_user, in_date) values (?1, ?2, ?3, 'POS', 'G0001', '', '', ?4, "
                "'POS 매출', '001', 'fenwadiro', ?5)");
    // ?6 stands twice, so one bound price fills both G_Price and PanMeaDanGa.
    Insert line(h,
                "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, ChangGo_Code, subul_kind, G_Code, G_name, G_Stand, "
                "G_Price, PanMeaDanGa, G_Qty, Amt, in_user, in_date) values (?1, ?2, ?3, '101', '221', ?4, ?5, '1L', "
                "?6, ?6, ?7, ?8, 'fenwadiro', ?9)");
    Insert pay(h,
               "insert into Acct_IpJi_Info (Admin_Code, ac_no, ac_date, sl_no, comp_no, subul_kind, remk, bank_code, "
               "hap_amt, in_user, stts, in_date) values (?1, ?2, ?3, ?4, 'G0001', ?5, 'POS 고객매출', ?6, ?7, "
               "'fenwadiro', '0', ?8)");
    Insert till(
        h,
        "insert into Acct_Account (Admin_Code, KL_No, KL_Date, KL_Gubun, Bank_Code, Account_Code, DC_Gubun, "
        "Remk, Amt, in_user, in_date) values (?1, ?2, ?3, 'B', '1010001', '10100', ?4, ?5, ?6, 'fenwadiro', ?7)");
    // Oldest day first: with days = 3 this writes 2026-12-10, 12-11 and 12-12; with 0 it writes no
    // sales.
    for (int back = days - 1; back >= 0; --back) {
        const std::string day = DayBefore(back);
        std::string compact = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2);
        till.Text(1, adminCode).Text(2, "KL" + compact + "0001").Text(3, day).Text(4, "C");
        till.Text(5, "POS 당일 시재 입금").Number(6, 100000).Text(7, day + " 08:50:00").Run();
        for (int s = 0; s < slipsPerDay; ++s) {
            char slip[32], when[32];
            // The count restarts each day, and the date keeps numbers apart between days: the
            // report day's first slip is P2026121200001.
            std::snprintf(slip, sizeof slip, "P%s%05d", compact.c_str(), s + 1);
            // 2,700 slips fit before midnight, the last (s = 2699) at 23:59:40.
            const int second = 9 * 3600 + s * 20;  // 09:00:00 and every 20 seconds after
            std::snprintf(when, sizeof when, "%s %02d:%02d:%02d", day.c_str(), second / 3600, second / 60 % 60,
                          second % 60);
            double total = 0;
            for (int l = 1; l <= linesPerSlip; ++l) {
                // Lines walk through goods 1 to 1000 and wrap: with 5 lines a slip, s = 2 and l =
                // 1 give goods 12.
                const int goods = 1 + (s * linesPerSlip + l) % 1000;
                // Goods 12 costs 500 + 144 * 100 = 14900; odd lines sell two, even lines one.
                const double price = 500 + (goods * 37 % 300) * 100.0, qty = 1 + l % 2;
                total += price * qty;
                char code[16];
                std::snprintf(code, sizeof code, "9801234%05d0", goods);
                line.Text(1, adminCode).Text(2, slip).Number(3, l).Text(4, code);
                line.Text(5, "상품 " + std::to_string(goods)).Number(6, price).Number(7, qty).Number(8, price * qty);
                line.Text(9, when).Run();
            }
            // The slip's head comes after its lines because its amount is their sum.
            head.Text(1, adminCode).Text(2, slip).Text(3, day).Number(4, total).Text(5, when).Run();
            const bool card = s % 3 == 0;
            // slip + 1 skips the leading P, so P2026121200001 is paid under A2026121200001.
            pay.Text(1, adminCode).Text(2, std::string("A") + (slip + 1)).Text(3, day).Text(4, slip);
            pay.Text(5, card ? "723" : "722").Text(6, card ? "" : "1010001").Number(7, total).Text(8, when).Run();
        }
        till.Text(1, adminCode).Text(2, "KL" + compact + "0002").Text(3, day).Text(4, "D");
        till.Text(5, "POS 당일 시재 출금 (본사)").Number(6, 50000).Text(7, day + " 21:30:00").Run();
    }
    db.Script("commit");
    // Run once the rows are in, so that SQLite's planner statistics describe the filled tables.
    db.Script("analyze");
}

}  // namespace bench
