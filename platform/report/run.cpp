// Running a layout: the query, the format events in the order the pages are
// laid, the pagination, and the page count filled in at the end.
#include <algorithm>
#include <map>

#include "platform/db/connection.h"
#include "platform/report/error.h"
#include "platform/report/layout.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace report {

namespace {

// A query result copied out of the recordset; the index in columns is also the position inside
// each row of values.
struct Rows {
    std::map<std::string, int> columns;  // lower-case name -> index
    std::vector<std::vector<db::Value>> values;
};

Rows Query(const DataControl* data) {
    Rows rows;
    // A layout without data still runs: it gets no rows, and its headers and footers are laid out
    // as usual.
    if (!data || vb::Trim(data->Source).empty()) return rows;
    db::Connection conn;
    conn.Open(data->ConnectionString);
    db::Recordset rs = conn.Query(data->Source, data->CommandTimeout);
    conn.Close();
    // emplace keeps the first entry, so of two columns whose names differ only in case the earlier
    // one is bound.
    for (int i = 0; i < rs.FieldCount(); ++i) rows.columns.emplace(vb::LCase(rs.Fields(i).Name()), i);
    while (!rs.Eof()) {
        std::vector<db::Value> row;
        for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Fields(i).Value());
        rows.values.push_back(std::move(row));
        rs.MoveNext();
    }
    return rows;
}

}  // namespace

// Lays out one run, top to bottom, with y_ as the place of the next band. It serves for a single
// Go, which moves the pages out at the end.
class Runner {
public:
    Runner(Report& r, const Rows& rows) : r_(r), rows_(rows) {}

    std::vector<Page> Go() {
        StartPage();
        for (size_t i = 0; i < rows_.values.size(); ++i) {
            BindRow(rows_.values[i]);
            // The event comes after binding, so it sees this row's values, and before Place, so a
            // height or visibility it sets counts for the page break. If the row moves on, the old
            // page's footer event and the new page's header event run between this event and the
            // row's drawing.
            r_.Detail_Format();
            Place(r_.Detail, static_cast<int>(i));
        }
        r_.ReportFooter_Format();
        Place(r_.ReportFooter, 0);
        EndPage();
        std::string count = std::to_string(pages_.size());
        // The total is known only now, after the last EndPage. It replaces the text directly,
        // without the field's output format.
        for (auto [page, index] : counts_) pages_[page].texts[index].text.text = count;
        return std::move(pages_);
    }

private:
    // The lower limit for bands and the top edge of the page footer. The footer's height is kept
    // free even when the footer is hidden.
    double Bottom() const { return r_.setup_.height - r_.setup_.bottom - r_.PageFooter.Height(); }

    void StartPage() {
        Page page;
        page.width = r_.setup_.width;
        page.height = r_.setup_.height;
        pages_.push_back(std::move(page));
        y_ = r_.setup_.top;
        if (pages_.size() == 1) {
            r_.ReportHeader_Format();
            Snapshot(r_.ReportHeader, 0);
        }
        // Needs the new page already in pages_, since the number is the vector's size; binding
        // before the event lets the event read or replace it.
        SetPageNumbers(r_.PageHeader);
        r_.PageHeader_Format();
        Snapshot(r_.PageHeader, static_cast<int>(pages_.size()));
    }

    void EndPage() {
        SetPageNumbers(r_.PageFooter);
        r_.PageFooter_Format();
        // The footer sits at a fixed height, however far down the bands reached.
        y_ = Bottom();
        Snapshot(r_.PageFooter, static_cast<int>(pages_.size()));
    }

    // A band that does not fit above the page footer goes to the next page;
    // a band higher than a whole page is printed where it starts.
    void Place(Section& s, int row) {
        if (!s.Visible()) return;
        // Half a twip absorbs rounding in the sums. The second test stops a band that already
        // starts the page from moving on, which would only leave an empty page behind.
        if (y_ + s.Height() > Bottom() + 0.5 && y_ > FirstBandTop() + 0.5) {
            EndPage();
            StartPage();
        }
        Snapshot(s, row);
    }

    // Where the first band after the headers starts. With a top margin of 567, a report header of
    // 405 and a page header of 540 this is 1512 on page 1 and 1107 on later pages.
    double FirstBandTop() const {
        double top = r_.setup_.top + (r_.PageHeader.Visible() ? r_.PageHeader.Height() : 0);
        if (pages_.size() == 1 && r_.ReportHeader.Visible()) top += r_.ReportHeader.Height();
        return top;
    }

    void SetPageNumbers(Section& s) {
        for (Item* item : s.Items())
            if (auto* f = dynamic_cast<Field*>(item); f && f->Kind() == Special::PageNumber)
                f->Bind(std::to_string(pages_.size()), true);
    }

    void BindRow(const std::vector<db::Value>& row) {
        for (Item* item : r_.Detail.Items()) {
            auto* f = dynamic_cast<Field*>(item);
            if (!f || f->DataField().empty()) continue;
            auto col = rows_.columns.find(vb::LCase(f->DataField()));
            if (col == rows_.columns.end()) {
                // Blanks a field whose column is not in the result, so that no text from an
                // earlier row stays in it.
                f->Bind("", false);
                continue;
            }
            const db::Value& v = row[col->second];
            f->Bind(v.TextOrEmpty(), v.IsNumber());
        }
    }

    // Copies the section's present look onto the current page. Items are reused for each row, so
    // later changes to them must not reach what is already drawn.
    void Snapshot(Section& s, int row) {
        if (!s.Visible()) return;
        Page& page = pages_.back();
        double left = r_.setup_.left;
        for (Item* item : s.Items()) {
            if (!item->Visible()) continue;
            const Box& b = item->Place();
            if (auto* l = dynamic_cast<Line*>(item)) {
                if (l->LineStyle() <= 0) continue;
                PageLine pl{s.Kind(), row, l->Name(), {}};
                // A line's box holds its end point, not a size: with a left margin of 482, a box
                // of 0, 0, 10942, 0 runs from 482 to 11424. Styles above 3 are drawn as 3.
                pl.line = {left + b.left, y_ + b.top, left + b.width, y_ + b.height,
                           static_cast<printer::RuleStyle>(std::min(l->LineStyle(), 3))};
                page.lines.push_back(pl);
                continue;
            }
            PageText pt{s.Kind(), row, item->Name(), {}};
            pt.text = {left + b.left, y_ + b.top, b.width, b.height, item->Font(), item->Alignment(), 0, {}};
            if (auto* lab = dynamic_cast<Label*>(item)) {
                pt.text.text = lab->Caption();
                if (lab->AmountLabel() && !pt.text.text.empty() && vb::IsNumeric(pt.text.text)) {
                    pt.number = true;
                    pt.value = vb::CDbl(pt.text.text);
                }
            }
            if (auto* f = dynamic_cast<Field*>(item)) {
                pt.text.text = f->PrintedText();
                pt.pageField = f->Kind() != Special::None;
                // Noted before the push below, so the size is the index this text will have.
                // Indexes stay valid when the vectors grow; pointers would not.
                if (f->Kind() == Special::PageCount) counts_.push_back({pages_.size() - 1, page.texts.size()});
                // The value is read back from the printed text, so rounding by the format carries
                // over: 1234.6 shown as 1,235 is kept as 1235. Page numbers and counts are not
                // marked as numbers.
                if (f->NumberField() && f->Kind() == Special::None && !pt.text.text.empty() &&
                    vb::IsNumeric(pt.text.text)) {
                    pt.number = true;
                    pt.value = vb::CDbl(pt.text.text);
                }
            }
            page.texts.push_back(std::move(pt));
        }
        // Moves down by the section's set height, whatever room its items take.
        y_ += s.Height();
    }

    Report& r_;
    const Rows& rows_;
    std::vector<Page> pages_;
    std::vector<std::pair<size_t, size_t>> counts_;  // page, text index of every page-count field
    double y_ = 0;
};

void Report::Run() {
    ran_ = true;
    // Cleared first, so a failed second run does not show the first run's pages, and format events
    // see Pages() empty while the new ones are being laid.
    pages_.clear();
    lastError_.clear();
    try {
        Rows rows = Query(data_);
        pages_ = Runner(*this, rows).Go();
    } catch (const vb::Error& e) {
        // An error from the query or from a format event ends up here, with its own description
        // kept as the message.
        pages_.clear();
        lastError_ = e.description;
    } catch (const std::exception& e) {
        pages_.clear();
        lastError_ = std::string(ErrorText(kErrFormatEvent)) + " (" + e.what() + ")";
    }
}

}  // namespace report
