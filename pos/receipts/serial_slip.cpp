// The serial slip layout (see serial_slip.h).
#include "pos/receipts/serial_slip.h"

#include <algorithm>
#include <cstdint>

#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/slip_values/byte_width.h"
#include "pos/slip_values/printed_values.h"

namespace {

constexpr int kLineBytes = 42;
const std::string kSeparator(kLineBytes, '-');
constexpr const char* kUnknownKindFooter = "[종류선택 오류. 문의요망]";

// Device commands.
const std::string kInit = "\x1b@";
// No text line ends itself, since each one starts with CR LF, so the last line still waits for its
// line end; the CR LF in front of ESC i completes it before the cut.
const std::string kCut = "\r\n\x1bi";
// The literal is split because a hex escape takes every hex digit that follows: written in one
// piece, the "a1" would be read as part of the escape instead of as the command's letter and
// argument.
const std::string kCenter =
    "\x1b"
    "a1";
const std::string kLeft =
    "\x1b"
    "a0";
const std::string kModuleWidth2 = "\x1dw\x02";
const std::string kHeight60 = "\x1dh\x3c";
const std::string kHeight50 = "\x1dh\x32";
const std::string kTextBelow = "\x1dH\x02";

// GS k 73 (CODE128) or GS k 69 (CODE39) with the data's byte length in front;
// "" when the symbology cannot carry the data (see SerialBarcodeData), so no
// printer is handed a symbol it would print wrong or choke on.
std::string Barcode(char system, const std::string& data) {
    if (!SerialBarcodeData(system == '\x49' ? SerialSymbology::Code128 : SerialSymbology::Code39, data)) return "";
    // The count goes out as one byte, which holds because SerialBarcodeData has already refused
    // data longer than 255 bytes.
    return std::string("\x1dk") + system + static_cast<char>(static_cast<unsigned char>(data.size())) + data;
}

std::string SlipAmount(std::string_view text) { return vb::Format(vb::Trim(text), "##,###,##0"); }

// A second line within one write: the printer takes CR LF in the text as it
// takes it in front of every line.
const std::string kNextLine = "\r\n";

// label + value, the value right-aligned so the line fills 42 bytes. A value
// that would leave no blank after its label goes on the line below, ending at
// the line's end (the label keeps its line), so the two never read as one.
std::string Row(std::string_view label, std::string_view value) {
    // The 1 is the blank that must remain between the two. Beside a four-byte label such as "합계" a
    // value of 37 bytes still fits (4 + 1 + 37 = 42); one of 38 moves down.
    if (value.empty() || LenByte(label) + 1 + LenByte(value) <= kLineBytes)
        return std::string(label) + AlignRight(value, kLineBytes - LenByte(label));
    return std::string(label) + kNextLine + AlignRight(value, kLineBytes);
}

// The goods line: the unit price ending at byte 23, the quantity at 29, the
// amount at 42. A value that would touch the one before it (no blank between)
// goes on a line below, still ending where its column ends (or at the line's
// end when it is wider than that).
std::string GoodsValues(std::string_view price, std::string_view qty, std::string_view amount) {
    struct Column {
        std::string_view text;
        int end;
    } columns[] = {{price, 23}, {qty, 29}, {amount, kLineBytes}};
    std::string line;
    std::vector<Column> below;
    // Price "1,000", quantity "2" and amount "2,000" start at 18, 28 and 37, each clear of the
    // text before it, so all stay on one line. A seven-byte quantity would start at 22, inside a
    // price ending at 23, and is put aside; the amount is then measured against the price alone.
    for (const Column& c : columns) {
        int width = LenByte(c.text);
        int start = c.end - width;
        // On an empty or all-blank line the search returns npos, and adding 1 wraps it to 0, so
        // the ink is empty and the next value is placed whatever its width.
        std::string ink = line.substr(0, line.find_last_not_of(' ') + 1);  // blanks behind are no value
        int used = LenByte(ink);
        if (ink.empty() || start >= used + 1) {
            line = ink + std::string(static_cast<size_t>(std::max(0, start - used)), ' ') + std::string(c.text);
        } else {
            below.push_back(c);
        }
    }
    // Each value put aside gets a line of its own, in column order. The seven-byte quantity is set
    // behind 22 blanks and so ends at 29 again.
    for (const Column& c : below) {
        int width = LenByte(c.text);
        int start = std::max(0, std::min(c.end, kLineBytes) - width);
        line += kNextLine + std::string(static_cast<size_t>(start), ' ') + std::string(c.text);
    }
    return line;
}

// "261212093000" becomes "2026/12/12/09:30:00". The century is fixed text, so it prints even in
// front of an empty date.
std::string TxDate(std::string_view digits) { return "20" + vb::Format(vb::Trim(digits), "00/00/00/00:00:00"); }

std::string CardNumberLine(const SerialApproval& a) {
    if (!HasTrackSeparator(a.cardData) && a.keyedWithoutEquals) return "카드번호 : ";
    std::string number = SlipCardNumber(a.cardData);
    return "카드번호 : " + vb::Left(number, 4) + "-****-****-" + vb::Mid(number, 13, 4) + "(**/**)";
}

// The length is counted in characters, not bytes. The shorter star runs make room for longer
// names: a sale title takes 40 bytes with a name of two or four Hangul. Nothing is cut, so six
// Hangul give 44 and run over the line.
std::string CardTitle(const std::string& name, bool cancel) {
    bool longName = vb::Len(name) > 2;
    if (!cancel)
        return longName ? "******** " + name + "(신용구매전표) ********"
                        : "********** " + name + "(신용구매전표) **********";
    return longName ? "******** " + name + "(신용취소전표) ********"
                    : "*********** " + name + "(신용취소전표) ***********";
}

// The approval block's lines and the total and kind lines of the selected family.
struct ApprovalLines {
    std::string title, numberLine, merchantLine, authLine, acquirerLine, dateLine, amountLine;
    std::string totalLine, kindLine;
};

// Only the family of the copy is filled in, and an unknown kind leaves every line empty. A code
// that is neither approval nor cancel leaves title and amount line empty; the writer still sends
// such strings, as blank lines, so the layout keeps its height.
ApprovalLines Lines(const SerialCopyKind& kind, const SerialSlip& s) {
    ApprovalLines l;
    if (kind.family == SerialFamily::Card) {
        const SerialApproval& a = s.card;
        if (a.code == "1100") {
            l.title = CardTitle(a.companyName, false);
            l.amountLine = Row("승인금액", SlipAmount(a.amount));
        } else if (a.code == "1102") {
            l.title = CardTitle(a.companyName, true);
            l.amountLine = Row("승인취소금액", SlipAmount(a.amount));
        }
        l.numberLine = CardNumberLine(a);
        l.merchantLine = "가맹점No : " + a.merchantNo;
        l.authLine = "승 인No : " + a.authNo;
        l.acquirerLine = "매 입 사 : " + a.acquirer;
        l.dateLine = "일   시 : " + TxDate(a.txDate) + " [할부] : " + a.instalment;
        // The total is the family's own share of the payment, kept apart from the approval amount
        // above it, so the card and cash copies of one sale can show different totals.
        l.totalLine = Row("총합계", SlipAmount(s.cardTotal));
        l.kindLine = "거래구분" + std::string(30, ' ') + "카드";
    } else if (kind.family == SerialFamily::Cash) {
        const SerialApproval& a = s.cash;
        if (a.code == "7100") {
            l.title = "************ 현금영수증 ************";
            l.amountLine = Row("승인금액", SlipAmount(a.amount));
        } else if (a.code == "7102") {
            l.title = "************ 현금영수증취소 ************";
            l.amountLine = Row("승인취소금액", SlipAmount(a.amount));
        }
        l.numberLine = "거래고유번호 : " + a.txCode;
        l.authLine = "승 인No : " + a.authNo;
        l.dateLine = "일   시 : " + TxDate(a.txDate);
        l.totalLine = Row("총합계", SlipAmount(s.cashTotal));
        l.kindLine = "거래구분" + std::string(30, ' ') + "현금";
    }
    return l;
}

// The block is printed when either family holds an approval or a cancel,
// whichever family the copy prints.
bool HasApprovalBlock(const SerialSlip& s) {
    return s.card.code == "1100" || s.card.code == "1102" || s.cash.code == "7100" || s.cash.code == "7102";
}

// Collects the writes in print order without touching the port. Line puts the line end in front,
// so an empty text advances one line; Bytes adds nothing, so a command that needs a fresh line
// must bring it or follow a Line. Take moves the list out and is meant to be the last call.
class Writes {
public:
    void Line(std::string text) { out_.push_back({false, "\r\n" + std::move(text)}); }
    void Bytes(std::string bytes) { out_.push_back({true, std::move(bytes)}); }
    std::vector<SerialWrite> Take() { return std::move(out_); }

private:
    std::vector<SerialWrite> out_;
};

// The administrator code is tested first and overrides the printer model; a model matching neither
// name gets no barcode. When Barcode refuses the data, only the size and alignment settings go
// out, which print nothing.
void BarcodeBlock(Writes& w, const SerialSlip& s, const SlipSettings& settings) {
    std::string slipNumber = vb::Trim(s.slipNumber);
    if (vb::UCase(G_AdminCode) == "VORTELANS") {
        w.Line("");
        w.Bytes(kModuleWidth2 + kHeight60 + Barcode('\x49', slipNumber));
        w.Line("");
        // Module width and height are not sent again: the printer keeps those set for the slip
        // number's symbol until they are changed or reset.
        w.Bytes(Barcode('\x45', BarcodeAmount(s.barcodeAmount)));
    } else if (settings.PrinterKind == "KM-1000") {
        w.Line("");
        // Alignment stays in force until changed, so without the closing kLeft the signature,
        // footer and remark lines would be centred too.
        w.Bytes(kCenter + kModuleWidth2 + kHeight60 + kTextBelow + Barcode('\x49', slipNumber) + kLeft);
    } else if (settings.PrinterKind == "TM-T88Ⅲ") {
        w.Bytes("\n" + kModuleWidth2 + kHeight50 + kTextBelow + Barcode('\x45', slipNumber));
    }
}

}  // namespace

bool SerialBarcodeData(SerialSymbology symbology, std::string_view data) {
    if (data.empty() || data.size() > 255) return false;
    for (char c : data) {
        if (symbology == SerialSymbology::Code128) {
            // Bytes of 0x80 and above, such as Hangul, are refused whether char is signed or not:
            // as negative values they fall below 0x20, otherwise they exceed 0x7e.
            if (c < 0x20 || c > 0x7e) return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || std::string_view(" -.$/+%").find(c) !=
                                                                              std::string_view::npos)) {
            return false;
        }
    }
    return true;
}

// An empty result makes Barcode leave the symbol out. The minus sign of a cancelled amount may
// stay, as CODE39 can carry it.
std::string BarcodeAmount(std::string_view amount) {
    std::string digits = vb::Replace(vb::Trim(amount), ",", "");
    if (digits.empty() || !vb::IsNumeric(digits)) return "";
    return vb::Format(digits, "0");
}

// "ReCard_Pan" is matched as "Card_Pan" and differs from it only in the footer, "- 판매자용(재발행) -".
// An unknown kind still gets a slip: no family, the error footer, and the member block unless its
// name contains "Pan".
SerialCopyKind SerialCopyKindOf(std::string_view kind) {
    bool reprint = kind.starts_with("Re");
    std::string_view copy = reprint ? kind.substr(2) : kind;
    // The branches fill the struct by position (family, merchantLines, memberBlock, signature,
    // footer), so swapping two of its bool members would compile and silently change the copies.
    SerialCopyKind k;
    auto footer = [&](const char* who) { return std::string("- ") + who + (reprint ? "(재발행)" : "") + " -"; };
    if (copy == "Card")
        k = {SerialFamily::Card, true, true, false, footer("고객용")};
    else if (copy == "Card_Pan")
        k = {SerialFamily::Card, true, false, false, footer("판매자용")};
    else if (copy == "Card_Recover")
        k = {SerialFamily::Card, true, true, true, footer("회수용")};
    else if (copy == "Cash")
        k = {SerialFamily::Cash, false, true, false, footer("고객용")};
    else if (copy == "Cash_Pan")
        k = {SerialFamily::Cash, false, false, false, footer("판매자용")};
    else
        k = {SerialFamily::None, false, vb::InStr(std::string(kind), "Pan") == 0, false, kUnknownKindFooter};
    return k;
}

std::vector<SerialWrite> SerialSlipWrites(std::string_view kindText, const SerialSlip& s, const SlipSettings& set) {
    SerialCopyKind kind = SerialCopyKindOf(kindText);
    ApprovalLines a = Lines(kind, s);
    std::string store = vb::Trim(s.storeName);
    // The clock is read once, so the date line at the top and the time at the bottom agree even
    // when a minute passes in between.
    vb::Date now = sys::Now();
    Writes w;

    w.Bytes(kInit);
    w.Line(set.GName + " " + store);
    w.Line("");
    // Dashes are removed before formatting so that a number stored with or without them prints
    // alike; the zero placeholders keep a leading zero: "0123456789" gives "012-34-56789".
    w.Line(vb::Format(vb::Replace(set.Gsano, "-", ""), "000-00-00000") + std::string(15, ' ') + "대표자 : " + set.GCeo);
    w.Line(set.GAddr);
    w.Line("Tel ) " + set.GTel);
    w.Line("판매자 : " + G_UserName);
    if (!set.Remk1.empty()) {
        w.Line("");
        w.Line(RemarkWithoutMarks(set.Remk1));
    }
    if (!set.Remk2.empty()) w.Line(RemarkWithoutMarks(set.Remk2));
    w.Line("");
    w.Line(vb::Format(now, "yyyy년 mm월 dd일 hh시mm분") + " " + store);

    if (HasApprovalBlock(s)) {
        w.Line(kSeparator);
        w.Line(a.title);
        w.Line(kSeparator);
        w.Line(a.numberLine);
        if (kind.merchantLines) w.Line(a.merchantLine);
        w.Line(a.authLine);
        if (kind.merchantLines) w.Line(a.acquirerLine);
        w.Line(a.dateLine);
        w.Line(a.amountLine);
    }

    w.Line(kSeparator);
    // The headings are spaced by hand to match GoodsValues: "단가" ends at byte 23 and "금액" at 42.
    // Moving a column there means respacing this text.
    w.Line("상품명             단가   수량        금액");
    w.Line(kSeparator);
    for (const SlipGridRow& r : s.rows) {
        w.Line(vb::Trim(r.Name));
        w.Line(GoodsValues(vb::Trim(r.Price), vb::Trim(r.Qty), SlipAmount(r.Amount)));
    }
    w.Line(kSeparator);
    w.Line(Row("합계", SlipAmount(s.total)));
    w.Line(Row("합계 할인 금액", SlipAmount(s.discount)));
    w.Line(Row("포인트사용", SlipAmount(s.points)));
    w.Line(a.totalLine);
    w.Line(a.kindLine);
    w.Line(kSeparator);

    if (s.member && kind.memberBlock) {
        w.Line(Row("회원성명", s.member->name));
        w.Line(Row("회원카드번호", s.member->number));
        w.Line(Row("포인트잔액", SlipAmount(s.member->balance)));
    }
    BarcodeBlock(w, s, set);
    if (kind.signature) w.Line(std::string(23, ' ') + "서 명 :");
    w.Line(kind.footer);
    w.Line("");
    // Blank remarks count as missing here, while Remk1 and Remk2 above are tested untrimmed. One
    // empty line follows the pair, however many of the two are printed.
    bool remark3 = !vb::Trim(set.Remk3).empty();
    bool remark4 = !vb::Trim(set.Remk4).empty();
    if (remark3) w.Line(RemarkWithoutMarks(set.Remk3));
    if (remark4) w.Line(RemarkWithoutMarks(set.Remk4));
    if (remark3 || remark4) w.Line("");
    w.Line(vb::Format(now, "hh시mm분ss초") + std::string(11, ' ') + "담당자 : " + G_UserName);
    w.Line("");
    w.Line("");
    if (set.PrinterKind == "TM-T88Ⅲ") w.Bytes("\n\n");
    w.Bytes(kCut);
    // The closing reset keeps this copy's barcode and alignment settings from carrying over into
    // whatever is printed next.
    w.Bytes(kInit);
    return w.Take();
}

void WriteSerialSlip(const std::vector<SerialWrite>& writes, serial::MSComm& port) {
    for (const SerialWrite& w : writes) {
        // Device bytes bypass the conversion to code page 949 that text goes through, since a
        // count or argument byte is not a character.
        if (w.bytes)
            port.OutputBytes(w.data);
        else
            port.Output(w.data);
    }
}

std::string SlipNumberOfCaption(std::string_view caption) {
    // The markers go first, because removing one can expose a blank: "OT202612120001 (과)" leaves a
    // trailing blank that only the later Trim takes off.
    return vb::Trim(RemarkWithoutMarks(caption));
}
