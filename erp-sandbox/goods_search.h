#pragma once
// The goods search of the code finder, answered without a seek per goods.
//
// The finder's goods statement joins every goods row of the company to its
// official barcode (a left join: one index seek per goods) and only then
// keeps the rows whose searched column or maker's name holds the text:
//
//   select ... from Comm_Goods G left outer Join Comm_Goods_interCode A on A.ADmin_Code = G.Admin_code
//     and A.G_code = G.G_code where G.Admin_Code='c' and G.stts <> '9' and (A.Barcode like '%t%' or
//     G_JeaJoChe like '%t%') order by A.Barcode
//
// A row can only be kept when its goods code is among the codes whose
// barcode (or column) or maker's name matches, so the statement gets that as
// one more condition in front of its own:
//
//   ... where G.G_Code in (select G_Code from Comm_Goods_interCode where Admin_Code = 'c' and Barcode like
//     '%t%' union all select G_Code from Comm_Goods where Admin_Code = 'c' and G_JeaJoChe like '%t%') and
//     G.Admin_Code='c' and ...
//
// The codes come from two plain scans; only the goods among them are read
// and joined. The condition follows from the statement's own (the join's
// codes compare with the same collation), so the answer is the same rows.
// Any statement not of this shape -- other tables, another join condition,
// a where clause that is not a chain of "and"s ending in the "like ... or
// G_JeaJoChe like ..." group -- is answered unchanged.
#include <string>
#include <string_view>

namespace erp_sandbox {

// The statement with the goods-code condition in front of its where clause,
// or the statement as it is.
std::string WithGoodsCandidates(std::string_view statement);

}  // namespace erp_sandbox
