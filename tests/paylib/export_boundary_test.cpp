// No exception can leave an export: every one is declared noexcept, so a caller
// (a program bound by name, with no C++ runtime of ours) never sees one.

#include <gtest/gtest.h>

#include "paylib/hangul_code.h"
#include "paylib/serial_ports.h"
#include "paylib/ztbdll.h"

namespace {

// Proves at compile time that the functions named in the assertions are noexcept. Since C++17
// noexcept belongs to the function type, so a noexcept function matches both IsNoexcept overloads
// and the more specialized one, returning true, wins. The names are listed by hand: a new export
// is checked only once it is added to an assertion.
template <class R, class... A>
constexpr bool IsNoexcept(R (*)(A...) noexcept) {
    return true;
}
// Chosen when the function may throw, because a pointer to such a function does not convert to a
// noexcept one; the assertion naming it then stops the build.
template <class R, class... A>
constexpr bool IsNoexcept(R (*)(A...)) {
    return false;
}

static_assert(IsNoexcept(&DataProcess) && IsNoexcept(&DataProcess1) && IsNoexcept(&QUDADataProcess) &&
              IsNoexcept(&FDataProcess) && IsNoexcept(&KDataProcess) && IsNoexcept(&ADataProcess));
static_assert(IsNoexcept(&ZTBDataProcess) && IsNoexcept(&wDataProcess) && IsNoexcept(&NCDataProcess));
static_assert(IsNoexcept(&SSL_DataProcess) && IsNoexcept(&SSL_ZTBDataProcess) && IsNoexcept(&SSL_ZTBDataProcPos));
static_assert(IsNoexcept(&EDISendDataProcess) && IsNoexcept(&EDIRecvDataProcess));
static_assert(IsNoexcept(&DesEncrypt) && IsNoexcept(&DesDecrypt) && IsNoexcept(&TripleDesEncrypt) &&
              IsNoexcept(&TripleDesDecrypt) && IsNoexcept(&PinEncrypt) && IsNoexcept(&PinDecrypt) &&
              IsNoexcept(&MakePinBlock));
static_assert(IsNoexcept(&cryptCard) && IsNoexcept(&GetTimeVal) && IsNoexcept(&ZTB_TestSetTimeouts));
static_assert(IsNoexcept(&SetSerialMessageHook) && IsNoexcept(&OpenConnection) && IsNoexcept(&CloseConnection) &&
              IsNoexcept(&ReadCommBlock) && IsNoexcept(&WriteCommBlock) && IsNoexcept(&ReadComm) &&
              IsNoexcept(&VBReadComm) && IsNoexcept(&VBWriteCommBlock) && IsNoexcept(&Check_LRC) &&
              IsNoexcept(&ZTB_TestSetComPortDevice) && IsNoexcept(&Hcdcv));

// Gives the test run a visible entry; it has nothing left to check at run time.
TEST(ExportBoundary, EveryExportIsNoexcept) { SUCCEED() << "checked when this file compiles"; }

}  // namespace
