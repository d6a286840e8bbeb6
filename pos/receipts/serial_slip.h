#pragma once
// The slip copies of a serial ESC/POS receipt printer ("KM-1000", "TM-T88Ⅲ"):
// one layout, filled from the payment dialog at the sale or from the stored
// sale at a reprint, written as text lines (code page 949) and device commands
// on a serial-port control.
//
//   SerialSlip slip = ...;                                   // one copy's values
//   std::vector<SerialWrite> writes = SerialSlipWrites("Card", slip, SlipSettingsSource());
//   WriteSerialSlip(writes, port);                           // serial::Error from the port
//
// Every text line goes out as CR LF followed by its text, 42 bytes a line.
// Values are right-aligned by their width in code page 949; a value wider than
// its column is printed whole. Remark lines print without their "(과)" and
// "(비)" markers, card data without its track sentinels.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/mscomm.h"
#include "pos/slip_values/slip_values.h"

// One approval family's values as the slip prints them.
struct SerialApproval {
    std::string code;                 // card "1100" / "1102", cash "7100" / "7102"
    std::string companyName;          // card company
    std::string cardData;             // "<card number>=<rest>"
    bool keyedWithoutEquals = false;  // at the sale a card number without "=" prints no number
    std::string merchantNo;
    std::string authNo;
    std::string acquirer;
    std::string txDate;      // yymmddhhmmss
    std::string instalment;  // two digits
    std::string amount;      // of the "승인금액" / "승인취소금액" line
    std::string txCode;      // cash receipt: transaction unique number
};

struct SerialMember {
    std::string name, number, balance;
};

struct SerialSlip {
    std::string storeName;
    SerialApproval card, cash;
    std::vector<SlipGridRow> rows;
    std::string total, discount, points;  // "합계", "합계 할인 금액", "포인트사용"
    std::string cardTotal, cashTotal;     // "총합계" of the card and of the cash family
    std::optional<SerialMember> member;   // a member on the sale
    std::string slipNumber;               // the barcode's slip number
    std::string barcodeAmount;            // the amount barcode of one customer company
};

// What a copy kind prints. "Card", "Card_Pan", "Card_Recover", "Cash",
// "Cash_Pan", each also with "Re" in front (a reprint); exact, case included.
enum class SerialFamily { None, Card, Cash };
struct SerialCopyKind {
    SerialFamily family = SerialFamily::None;  // None: an unknown kind
    bool merchantLines = false;                // "가맹점No" and "매 입 사"
    bool memberBlock = false;
    bool signature = false;  // "서 명 :"
    std::string footer;
};
SerialCopyKind SerialCopyKindOf(std::string_view kind);

// One write on the port: text (sent in code page 949) or device bytes.
struct SerialWrite {
    bool bytes = false;
    std::string data;
    bool operator==(const SerialWrite&) const = default;
};

// The writes of one copy, ESC @ first and last.
std::vector<SerialWrite> SerialSlipWrites(std::string_view kind, const SerialSlip& slip, const SlipSettings& settings);

// Writes them in order; the first failing write ends the copy (serial::Error).
void WriteSerialSlip(const std::vector<SerialWrite>& writes, serial::MSComm& port);

// Whether a barcode command can carry the data: CODE128 (GS k 73, sent without
// a code-set prefix) takes printable ASCII, CODE39 (GS k 69) digits, capital
// letters, the blank and "-.$/+%"; either at least one byte and at most 255.
enum class SerialSymbology { Code128, Code39 };
bool SerialBarcodeData(SerialSymbology symbology, std::string_view data);
// The amount barcode's data: the amount as plain digits, "-" in front of a
// negative one (no separators, no leading zeros): "2,090,000" and "02090000"
// both give "2090000"; "" for a text that is not an amount.
std::string BarcodeAmount(std::string_view amount);

// The slip number of the sale screen's label: "(과)" and "(비)" removed, trimmed.
std::string SlipNumberOfCaption(std::string_view caption);
