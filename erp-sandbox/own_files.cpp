// The sandbox's own files beside its management database, for the programs'
// start to close them to other users (sys::KeepPrivate).
#include "erp-sandbox/sandbox.h"

namespace erp_sandbox {

std::vector<std::filesystem::path> OwnFiles(const std::filesystem::path& manageFile) {
    const std::filesystem::path folder = manageFile.parent_path();
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& database : {manageFile, folder / (std::string(kDemoCompanyDatabase) + ".sqlite")})
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) files.push_back(database.string() + suffix);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().starts_with(kLogFileName)) files.push_back(it->path());
    files.push_back(folder / kPrintedFolderName);
    return files;
}

}  // namespace erp_sandbox
