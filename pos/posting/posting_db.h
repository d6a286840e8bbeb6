#pragma once
// What the posting's routines share: statements that throw the pending
// database error, the connection closed only outside a transaction, a step's
// failure kept pending, the sale screen and the sale being posted.
//
//   bool Step() {
//       return posting::detail::AsStep([] { posting::detail::Exec("update ..."); });
//   }
#include <exception>
#include <string>
#include <vector>

#include "platform/vb/error.h"

class Frm_Sale;
namespace card {
struct PaymentResult;
}
namespace posting {
struct SaleToPost;
}

namespace posting::detail {

// DbSelect / DbExecute (time limit 100) that throw the pending error.
void Query(const std::string& sql);
void Exec(const std::string& sql);
// Throws the error a failed DbSelect / DbExecute left pending.
[[noreturn]] void RaisePending();
// Closes G_AdoMain when it is open and no transaction holds it.
void CloseMain() noexcept;

// The grid rows the lines step marked "UU" in the present posting, so that a
// rollback can set them back to "I". The drivers clear it before they start.
std::vector<int>& MarkedRows();

// What the present posting wrote, in whole won: the header's amount, the
// lines' amounts as the header counts them (kinds "22.." add, every other
// kind subtracts) and the payment entries. The drivers reset it before they
// start; the sale's last guard compares the three before the commit.
struct WrittenAmounts {
    double header = 0;
    double lines = 0;
    double entries = 0;
};
WrittenAmounts& Written();

Frm_Sale& Sale();

// The sale the running driver was handed; the drivers set it before their
// first step and it stays until the next posting.
void Hand(const SaleToPost& sale);
const SaleToPost& Posted();
const card::PaymentResult& Payment();
// The slip number the payment side shows: the handed one until the posting
// draws, takes or empties one (then shown through the slip caption).
const std::string& PaymentSlip();
void ShowPaymentSlip(const std::string& slip);
// The slip caption of the sale screen: the handed one until the posting
// draws or empties one (then written on the sale screen's slip label).
const std::string& SaleSlip();
void ShowSaleSlip(const std::string& slip);
// The voucher number the payment entries were booked under.
void ShowVoucher(const std::string& voucher);

// Runs a step; a failure is left pending in vb::Err and answers false.
template <class Body>
bool AsStep(Body body) {
    try {
        body();
        return true;
    } catch (const vb::Error& e) {
        vb::Err.Set(e.number, e.description);
    } catch (const std::exception& e) {
        vb::Err.Set(440, e.what());
    }
    CloseMain();
    return false;
}

}  // namespace posting::detail
