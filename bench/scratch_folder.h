// A fresh folder under /tmp for one bench run's databases and files; the
// program ends with a message when none can be made.
//
//   const std::filesystem::path dir = bench::ScratchFolder("sale-bench");  // /tmp/moriq-sale-bench-XXXXXX
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

inline std::filesystem::path ScratchFolder(const std::string& tag) {
    std::string pattern = "/tmp/moriq-" + tag + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

}  // namespace bench
