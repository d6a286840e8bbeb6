#pragma once
// A printer backend for tests: keeps every operation and every ended document,
// and fails on demand.
//
//   auto rec = std::make_shared<printer::RecordingBackend>();
//   printer::InstallPrinters({{"SEWOO WTP-150", rec}});
//   ... print ...
//   EXPECT_EQ(rec->Documents().at(0).lines.at(0).text, "상호 매장");
//   rec->FailWhen([](const printer::Operation& op) {       // the paper ran out
//       return op.kind == printer::OpKind::Print && op.text == "합계"; });
#include <functional>
#include <vector>

#include "platform/printer/backend.h"
#include "platform/printer/sheets.h"

namespace printer {

class RecordingBackend : public Backend {
public:
    void Operation(const printer::Operation& op) override;
    void Output(const Document& doc) override;
    // Keeps the pages, telling `onPage` each of them.
    void OutputSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage) override;

    const std::vector<printer::Operation>& Operations() const { return ops_; }
    const std::vector<Document>& Documents() const { return docs_; }
    // The page jobs (reports) it was given.
    const std::vector<SheetDocument>& SheetDocuments() const { return sheetDocs_; }
    void Clear();

    // From now on an operation for which `when` answers true fails with
    // printer error 482 (it is still recorded); an empty function stops that.
    void FailWhen(std::function<bool(const printer::Operation&)> when);
    // Every ended document fails (EndDoc raises error 482) while `on`.
    void FailOutput(bool on) { failOutput_ = on; }

private:
    std::vector<printer::Operation> ops_;
    std::vector<Document> docs_;
    std::vector<SheetDocument> sheetDocs_;
    std::function<bool(const printer::Operation&)> failWhen_;
    bool failOutput_ = false;
};

}  // namespace printer
