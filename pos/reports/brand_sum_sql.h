#pragma once
// Statements of the sales summary: the user's store, the store list and the
// summary query at its three levels.
//
//   BrandSumArgs a;
//   a.level = BrandSumLevel::Brand; a.adminCode = "MQ";
//   a.from = "2026-12-01"; a.to = "2026-12-12"; a.storeCode = "S01";
//   a.filter = 1; a.mfName = "농장";
//   DbSelect(BrandSumSql(a), 100);   // Mf_Name, Brand_Name, G_Qty, TOT_Price (+ goods columns)
//
// Every text value is quoted with db::SqlText.
#include <string>

enum class BrandSumLevel { Goods, Brand, Mf };

struct BrandSumArgs {
    BrandSumLevel level = BrandSumLevel::Goods;
    std::string adminCode;
    std::string from, to;   // "yyyy-MM-dd"
    std::string storeCode;  // "NOT": sales without a store, "ALL": every store, else one store
    int filter = 0;         // 0 none, 1 maker, 2 brand
    std::string mfName;
    std::string brandCode;
};

std::string BrandSumSql(const BrandSumArgs& a);
// The user's store in the management database (column Sale_Place_Code).
std::string BrandSumUserStoreSql(const std::string& adminCode, const std::string& loginId);
// The company's active stores in code order.
std::string BrandSumStoresSql(const std::string& adminCode);
