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
// With the goods text index (EnsureGoodsTextIndex) the codes come from it
// instead of the scans, where the typed text is one the index finds every
// match of: 3 or more ASCII letters, digits or "-", nothing else. The index
// holds every barcode and maker's name as trigrams, folding letter case; a
// row whose text holds the typed text (ASCII letters folded, as like()
// compares them) holds all its trigrams in a row, so the index answers
// every such row, and the like on the kept text still decides. The index
// is asked for the typed text's last 6 characters only (a text holding the
// typed text holds them too): the trigrams every barcode begins with would
// cost more to read than they sort out.
//
//   ... where G.G_Code in (select T.G_Code from Goods_Text_Index cross join Goods_Text T on
//     T.Id = Goods_Text_Index.rowid where Goods_Text_Index match '"<last 6 of t>"' and T.Admin_Code = 'c'
//     and T.Text like '%t%') and ...
//
// Any statement not of this shape -- other tables, another join condition,
// a where clause that is not a chain of "and"s ending in the "like ... or
// G_JeaJoChe like ..." group -- is answered unchanged.
#include <functional>
#include <string>
#include <string_view>

namespace erp_sandbox {

class SqliteDb;

// The statement with the goods-code condition in front of its where clause,
// or the statement as it is. `textIndex`: the database has the goods text
// index. `narrows` (when given) says whether the index, asked for a text,
// leaves out most goods (GoodsTextIndexNarrows); where it does not, the
// statement stays as it is: a text every barcode holds (their country and
// maker prefix, "88010") makes the index read every goods, and costs more
// than the statement's own scan.
std::string WithGoodsCandidates(std::string_view statement, bool textIndex = false,
                                const std::function<bool(const std::string& text)>& narrows = {});

// Whether the goods text index of `db`, asked for `text` (3 or more ASCII
// letters, digits or "-"), finds fewer texts than a quarter of all it
// holds. It counts no further than that, so a text found everywhere costs
// a quarter of the index's work for it. Any failure answers true.
bool GoodsTextIndexNarrows(SqliteDb& db, const std::string& text) noexcept;

// Makes the goods text index of a company database that has the goods
// tables and not yet the index (a sandbox made before it), filled from the
// goods as they are, and kept in step by triggers from then on. Answers
// whether the index is there; a database without goods tables, one that
// cannot be written, or a SQLite without FTS5 answers false and stays as it
// was (the search then reads the goods tables).
bool EnsureGoodsTextIndex(SqliteDb& db) noexcept;
// The same inside the caller's transaction (making a sandbox); failures throw.
void CreateGoodsTextIndex(SqliteDb& db);

}  // namespace erp_sandbox
