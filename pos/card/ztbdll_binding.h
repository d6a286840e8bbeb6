#pragma once
// The payment library libZTBDLL.so, bound at run time by name. Each export is
// looked up on the first call that finds it unbound and kept for the rest of
// the run; while the library file or the export cannot be found every call
// tries again and throws vb::Error naming what is missing (53 for the file,
// 453 for an entry point), which the calling operation shows.
//
//   char reply[1025];
//   std::int32_t ok = ztb::DataProcess("127.0.0.1", 9000, request.c_str(), reply);
//
// The library is looked for beside the program (sys::ProgramFolder()) and
// then on the library path.
#include <cstdint>

namespace ztb {

inline constexpr const char* kLibraryFile = "libZTBDLL.so";
inline constexpr long kErrFileNotFound = 53;
inline constexpr long kErrEntryPoint = 453;

std::int32_t DataProcess(const char* host, std::int32_t port, const char* request, char* reply);
std::int32_t cryptCard(std::int32_t kind, char* card_field, char* output);

// Forgets the bindings and lets the library go, so the next call looks for
// the file and the exports again. For tests.
void ResetBindings();

}  // namespace ztb
