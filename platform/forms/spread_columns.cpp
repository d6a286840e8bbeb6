// A long list's rows written column by column, a few columns at once: the
// cells of new rows, each plain (no look of its own or of its row), are
// written with looks and widths worked out once per column, and the columns
// share no state while they are written.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/forms/spread.h"
#include "platform/forms/spread_numbers.h"

namespace forms {

using namespace cell_numbers;

namespace {
// Below this many cells a list is written on the calling thread alone:
// starting threads (about half a millisecond) costs more than they save. A
// cell costs 50 to 200 ns, most of it making the fresh memory it lies in.
constexpr long kCellsForThreads = 20000;
constexpr unsigned kMostThreads = 4;
}  // namespace

bool Spread::CellWriter::AppendRows(int count, const std::vector<ListColumn>& columns,
                                    const std::function<bool(int k)>& emphasized) {
    if (count <= 0 || columns.empty()) return count <= 0;
    const int first = s_.MaxRows() + 1, last = first + count - 1;
    // What each column's cells take, the same for all its rows: a list's
    // cells written in one run share one stamp, so one look number each.
    struct Plan {
        const ListColumn* source;
        std::uint32_t looks = 0, emphasized = 0;
        forms::CellType type{};
        double low = 0, high = 0;  // a number column's range
        bool wasEmpty = false;     // no cell made before
    };
    static const CellStyle unset;
    const std::uint64_t stamp = s_.CellStamp();
    std::vector<Plan> plans;
    std::vector<char> taken(static_cast<std::size_t>(s_.MaxCols()) + 1, 0);
    for (const ListColumn& c : columns) {
        if (c.col < 1 || c.col > s_.MaxCols() || taken[static_cast<std::size_t>(c.col)]) return false;
        taken[static_cast<std::size_t>(c.col)] = 1;
        Plan p{&c};
        if (c.number) {
            if (!c.value) return false;
            p.looks = s_.looks_.NumberCell(0, true, true, stamp);
            if (p.looks == 0) return false;
            const Slot<double>& low = s_.ColumnLook(c.col, &StyleSet::floatMin);
            const Slot<double>& high = s_.ColumnLook(c.col, &StyleSet::floatMax);
            p.low = low.seq > 0 ? low.v : unset.floatMin;
            p.high = high.seq > 0 ? high.v : unset.floatMax;
        } else {
            if (!c.text) return false;
            const Slot<forms::CellType>& type = s_.ColumnLook(c.col, &StyleSet::type);
            p.type = type.seq > 0 ? type.v : unset.type;
            if (IsNumeric(p.type)) return false;  // a number column reads its texts
            p.looks = s_.looks_.Put(0, &StyleSet::lock, true, stamp);
        }
        if (c.emphasis) {
            if (!emphasized) return false;
            p.emphasized = s_.looks_.Put(s_.looks_.Put(p.looks, &StyleSet::bold, true, stamp), &StyleSet::underline,
                                         true, stamp);
        }
        p.wasEmpty = s_.cells_[static_cast<std::size_t>(c.col)].empty();
        plans.push_back(p);
    }

    const std::vector<NotedWidth> notes = s_.noted_;
    s_.SetMaxRows(last);
    const std::size_t rowCount = s_.rows_.size();

    // One column's rows; false at a value not to write so. Only the
    // column's own cells and width note are touched. The note is kept in a
    // copy of the thread's own while the rows are written: the notes of
    // neighbouring columns share a cache line, and writing them in place
    // from several threads, row after row, made a long list take half as
    // long again.
    auto fill = [&](const Plan& p, std::string& scratch) {
        const ListColumn& source = *p.source;
        Column& column = s_.cells_[static_cast<std::size_t>(source.col)];
        if (column.empty()) column.resize(rowCount);
        NotedWidth* const shared = s_.NotedAt(source.col);
        NotedWidth note = shared ? *shared : NotedWidth{};
        std::string_view text;
        double v = 0;
        for (int k = 0; k < count; ++k) {
            const int row = first + k;
            Cell& c = column[static_cast<std::size_t>(row)];
            const bool bold = source.emphasis && emphasized(k);
            c.looks = bold ? p.emphasized : p.looks;
            NotedWidth* n = note.valid && note.Take(row) ? &note : nullptr;
            if (source.number) {
                if (!source.value(k, v) || !IsWhole(v)) return false;
                if (v < p.low || v > p.high)
                    c.raw.clear();
                else
                    CanonicalInto(c.raw, v + 0.0, 0);
                if (n) n->NoteShown(WholeShownLength(c.raw, 0, true));
            } else {
                if (!source.text(k, text, scratch)) return false;
                c.raw.assign(text);
                if (n) n->NoteText(text, p.type != forms::CellType::Button || !text.empty());
            }
            // The row just noted shows bold: its length counts among the
            // bold ones.
            if (bold && note.valid) note.NoteBold(c.raw);
        }
        if (shared) *shared = note;
        return true;
    };

    // The columns go to whichever thread is free next; the calling thread
    // takes its share.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorLock;
    auto work = [&] {
        std::string scratch;
        for (std::size_t i; !failed && (i = next++) < plans.size();) {
            try {
                if (!fill(plans[i], scratch)) failed = true;
            } catch (...) {
                const std::lock_guard<std::mutex> hold(errorLock);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };
    const long cells = static_cast<long>(count) * static_cast<long>(plans.size());
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    const std::size_t helpers =
        cells >= kCellsForThreads ? std::min<std::size_t>(cores, plans.size()) - 1 : std::size_t{0};
    std::vector<std::thread> threads;
    try {
        while (threads.size() < helpers) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to spare: those started and this one share the rest.
    }
    work();
    for (std::thread& t : threads) t.join();

    if (failed) {
        // The rows go again, and with them every cell written: the grid is
        // as it was, its notes too.
        s_.SetMaxRows(first - 1);
        s_.noted_ = notes;
        for (const Plan& p : plans)
            if (p.wasEmpty) Column().swap(s_.cells_[static_cast<std::size_t>(p.source->col)]);
        if (error) std::rethrow_exception(error);
        return false;
    }
    s_.changes_ += static_cast<std::uint64_t>(cells);
    rows_.Add(first, last);
    for (const Plan& p : plans) cols_.Add(p.source->col, p.source->col);
    if (s_.looks_.Crowded()) s_.CompactLooks();
    return true;
}

}  // namespace forms
