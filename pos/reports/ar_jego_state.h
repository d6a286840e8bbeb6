#pragma once
// The printed stock list "< 매장별 재고현황표 >": goods, warehouse, stock,
// awaiting shipment, base stock and planned purchase per result row of the
// stock procedure. The stock screen creates one per print:
//
//   auto rpt = std::make_unique<AR_JeGo_State>();
//   rpt->ADOctrl.ConnectionString = G_ConnMain;
//   rpt->ADOctrl.Source = JeGoStatePrintSql(args);
//   rpt->lblYMD.SetCaption("2026-12-12"); rpt->lblPrintDate.SetCaption("2026-12-12");
//   rpt->lblChangGo.SetCaption("0");
//   viewer.RunReport(*rpt, "재고현황표");
//
// The goods code prints as its last six characters, in a fixed-pitch face so
// that all six fit its column.
#include "platform/report/layout.h"

class AR_JeGo_State : public report::Report {
public:
    AR_JeGo_State();

    // clang-format off
    report::DataControl ADOctrl{this};
    // report header
    report::Label Label1{&ReportHeader, "Label1", {57, 0, 10885, 397}, D().Caption("< 매장별 재고현황표 >").Size(14.5).Bold().Center()};
    report::Label lblChangGo{&ReportHeader, "lblChangGo", {10091, 113, 794, 227}, D().Hidden()};
    // page header
    report::Label Label2{&PageHeader, "Label2", {0, 0, 1077, 227}, D().Caption("조회기간 :")};
    report::Label lblYMD{&PageHeader, "lblYMD", {1134, 0, 4422, 227}};
    report::Label Label3{&PageHeader, "Label3", {6293, 0, 850, 227}, D().Caption("출력일 :")};
    report::Label lblPrintDate{&PageHeader, "lblPrintDate", {7143, 0, 1928, 227}};
    report::Label Label15{&PageHeader, "Label15", {9128, 0, 453, 227}, D().Caption("Page")};
    report::Field Field1{&PageHeader, "Field1", {9581, 0, 510, 227}, D().PageNumber().Right()};
    report::Label Label16{&PageHeader, "Label16", {10148, 0, 283, 227}, D().Caption("of")};
    report::Field Field2{&PageHeader, "Field2", {10431, 0, 511, 227}, D().PageCount()};
    report::Line Line1{&PageHeader, "Line1", {0, 227, 10942, 227}};
    report::Label Label7{&PageHeader, "Label7", {0, 283, 1701, 227}, D().Caption("상품코드/상품명")};
    report::Label Label17{&PageHeader, "Label17", {3515, 283, 850, 227}, D().Caption("규격")};
    report::Label Label8{&PageHeader, "Label8", {5102, 283, 1021, 227}, D().Caption("제조처")};
    report::Label Label9{&PageHeader, "Label9", {6520, 283, 737, 227}, D().Caption("창고")};
    report::Label Label11{&PageHeader, "Label11", {7370, 283, 850, 227}, D().Caption("재고수량").Right()};
    report::Label Label12{&PageHeader, "Label12", {8277, 283, 851, 227}, D().Caption("출고대기").Right()};
    report::Label Label13{&PageHeader, "Label13", {9241, 283, 794, 227}, D().Caption("기준재고").Right()};
    report::Label Label18{&PageHeader, "Label18", {10091, 283, 851, 227}, D().Caption("구매예정").Right()};
    report::Line LineH{&PageHeader, "LineH", {0, 510, 10942, 510}};
    // detail
    report::Line Line_GB{&Detail, "Line_GB", {0, 0, 10942, 0}};
    // Six characters fill 567 twips at 8.5 pt only in a face whose characters
    // are half an em wide: in the proportional face the last one would be cut
    // where the name begins.
    report::Field txtG_Code{&Detail, "txtG_Code", {0, 57, 567, 226}, D().Bind("G_Code").Size(8.5).Font("굴림체")};
    report::Field txtG_Name{&Detail, "txtG_Name", {567, 57, 2948, 226}, D().Bind("G_Name").Size(8.5)};
    report::Field txtG_Stand{&Detail, "txtG_Stand", {3515, 57, 1587, 226}, D().Bind("G_Stand").Size(8.5)};
    report::Field txtG_JeaJoChe{&Detail, "txtG_JeaJoChe", {5102, 57, 1418, 226}, D().Bind("G_JeaJoChe").Size(8.5)};
    report::Field txtChangGo_Name{&Detail, "txtChangGo_Name", {6520, 57, 793, 226}, D().Bind("ChangGo_Name").Size(8.5)};
    report::Field txt_Qty{&Detail, "txt_Qty", {7313, 57, 907, 226}, D().Bind("Qty").Size(8.5).Right().Format("#,##0")};
    report::Field txtYQty{&Detail, "txtYQty", {8220, 57, 908, 226}, D().Bind("Yqty").Size(8.5).Right().Format("#,##0")};
    report::Field txtG_GiJunJeaGo{&Detail, "txtG_GiJunJeaGo", {9128, 57, 907, 226}, D().Bind("G_GiJunJeaGo").Size(8.5).Right().Format("#,##0")};
    report::Field txtGYqty{&Detail, "txtGYqty", {10035, 57, 907, 226}, D().Bind("GYqty").Size(8.5).Right().Format("#,##0")};
    // report footer
    report::Line Line2{&ReportFooter, "Line2", {0, 0, 10942, 0}};
    // clang-format on

protected:
    void PageHeader_Format() override;
    void Detail_Format() override;
};
