#include "pos/reports/brand_sum_sql.h"

#include "platform/db/sql_text.h"

std::string BrandSumSql(const BrandSumArgs& a) {
    const bool goods = a.level == BrandSumLevel::Goods;
    const bool brand = a.level != BrandSumLevel::Mf;
    std::string s = "select ";
    if (goods) s += " isnull(M.Sl_No,'') as Sl_No, ";
    s += " isnull(B.Mf_Name,'') as Mf_Name, ";
    if (brand) s += " isnull(B.Brand_Name,'') as Brand_Name, ";
    if (goods) s += std::string(" T.G_Code, ") + " G.G_Name," + " isnull(G.G_Stand,'') as G_Stand,";
    s += std::string(" sum(") + "     Case substring(T.subul_kind, 1, 2) " + "         when '22' then T.G_Qty " +
         "         when '21' then -T.G_Qty " + "         else 0 " + "     End " + " ) as G_Qty,";
    s += std::string(" sum(") + "     Case substring(T.subul_kind, 1, 2) " +
         "         when '22' then T.G_Qty * T.G_Price " + "         when '21' then -T.G_Qty * T.G_Price " +
         "         else 0 " + "     End " + " ) as TOT_Price";
    s += std::string(" From ") + " Sale_MeaChulM M " +
         " inner join Sale_MeaChulT T on M.Admin_Code=T.Admin_Code and M.SL_No=T.SL_No " +
         " inner join Comm_Goods G on T.Admin_Code=G.Admin_Code and T.G_Code=G.G_Code " +
         " left outer join Comm_Brand B on G.Admin_Code=B.Admin_Code and G.G_Brand=B.Brand_Code ";
    s += " Where ";
    s += " M.Admin_Code='" + db::SqlText(a.adminCode) + "' and ";
    if (goods) s += " M.Jumun_Gu='POS' and ";
    s += " M.MeaChul_Date Between '" + db::SqlText(a.from) + "' and '" + db::SqlText(a.to) + "' and ";
    if (a.storeCode == "NOT")
        s += " rtrim(isnull(M.Sale_Place,'')) = '' and ";
    else if (a.storeCode != "ALL")
        s += " rtrim(isnull(M.Sale_Place,'')) = '" + db::SqlText(a.storeCode) + "' and ";
    if (a.filter == 1)
        s += " isnull(B.Mf_Name,'')='" + db::SqlText(a.mfName) + "'";
    else if (a.filter == 2)
        s += " isnull(B.Brand_Code,'')='" + db::SqlText(a.brandCode) + "'";
    else
        s += " 1=1 ";
    switch (a.level) {
        case BrandSumLevel::Goods:
            s += " group by M.Sl_no, B.Mf_Name, B.Brand_Name, T.G_Code, G.G_Name, G.G_Stand ";
            s += " order by B.Mf_Name, B.Brand_Name, G.G_Name, G.G_Stand ";
            break;
        case BrandSumLevel::Brand: s += " group by B.Mf_Name, B.Brand_Name  order by B.Mf_Name, B.Brand_Name "; break;
        case BrandSumLevel::Mf: s += " group by B.Mf_Name  order by B.Mf_Name "; break;
    }
    return s;
}

std::string BrandSumUserStoreSql(const std::string& adminCode, const std::string& loginId) {
    return std::string("select isnull(Sale_Place_Code,'ALL') as Sale_Place_Code from Cominfo_T ") + " where " +
           " Com_Code = '" + db::SqlText(adminCode) + "' and " + " user_id = '" + db::SqlText(loginId) + "' ";
}

std::string BrandSumStoresSql(const std::string& adminCode) {
    return std::string("select Sale_Place_Code, Sale_Place_Name from Comm_Sale_Place_M where ") + " Admin_Code = '" +
           db::SqlText(adminCode) + "' and Stts = '0' " + " order by Sale_Place_Code ";
}
