#pragma once
// The sale screen shown on the scripted company database with the order
// screens installed behind its buttons, as the program installs them at its
// start; the hooks are taken away again after each test.
#include "tests/pos/orders/order_hooks.h"
#include "tests/pos/sale/sale_fixture.h"

namespace orders_test {

class OrdersTest : public sale_test::SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        f.Show();
        ui->Verify();
        InstallOrders();
    }
    void TearDown() override {
        RemoveOrders();
        SaleTest::TearDown();
    }

    Frm_Sale& f = sale();
};

}  // namespace orders_test
