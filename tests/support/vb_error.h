#pragma once
// The number of the vb::Error a call raises; 0 when it raises none.
#include <utility>

#include "platform/vb/error.h"

namespace test_support {

template <class Call>
long ErrorNumber(Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}

}  // namespace test_support
