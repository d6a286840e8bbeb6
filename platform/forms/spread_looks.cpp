// The table of the grid's cell looks: each kept once, whatever number of
// cells carry it.
#include <bit>
#include <type_traits>

#include "platform/forms/spread.h"

namespace forms {

namespace {

using StyleSet = Spread::StyleSet;
template <class T>
using Slot = Spread::Slot<T>;

// A setting's value as bits, for remembering what was put.
template <class T>
std::uint64_t BitsOf(const T& v) {
    // A double keeps its exact bits: a cast to a whole number would make 0.25 and 0.5 both 0, and
    // a remembered put would answer for the wrong value.
    if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<std::uint64_t>(v);
    else
        return static_cast<std::uint64_t>(static_cast<long long>(v));
}
constexpr std::uint32_t kNumberCell = 15;  // not a setting's number: the four of a number cell
}  // namespace

// Equal hashes do no harm beyond a slower look-up, as the map still compares the whole key.
std::size_t Spread::LooksTable::KeyHash::operator()(const std::array<std::uint64_t, 4>& k) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t e : k) h = (h ^ e) * 0x100000001B3ull + (h >> 29);
    return static_cast<std::size_t>(h);
}

// Number 0 is the look with nothing set, so this first entry must be there before any look is
// added.
Spread::LooksTable::LooksTable() { items_.emplace_back(); }

std::uint32_t Spread::LooksTable::Intern(Looks&& l) {
    std::array<std::uint64_t, 4> key{};
    if (l.InPlace(key)) {
        if (key[0] == 0) return 0;  // nothing set
        // The key is given the number its look is about to get: with 5 items it is 5, and the
        // push_back below puts the look there. Nothing may be added to items_ in between.
        const auto [at, added] = byEntries_.try_emplace(key, static_cast<std::uint32_t>(items_.size()));
        if (!added) return at->second;
    }
    // Looks kept in a StyleSet are few (a font's face, a system colour):
    // each stays apart.
    items_.push_back(std::move(l));
    return static_cast<std::uint32_t>(items_.size() - 1);
}

// Gives the number of the look `from` with one setting more. The look at `from` itself is not
// changed, since other cells may carry it.
template <class T>
std::uint32_t Spread::LooksTable::Put(std::uint32_t from, Slot<T> StyleSet::*slot, const T& value, std::uint64_t seq) {
    if constexpr (std::is_same_v<T, std::string>) {
        Looks l = items_[from];
        l.Put(slot, value, seq);
        return Intern(std::move(l));
    } else {
        // A list's cells take the same setting one after another: what the
        // last such put made is made again without a copy or a look-up.
        const std::uint32_t number = Looks::Number(slot);
        const std::uint64_t bits = BitsOf(value);
        Remembered& r = recent_[(from * 31u + number * 7u + static_cast<std::uint32_t>(bits) +
                                 static_cast<std::uint32_t>(seq)) % recent_.size()];
        // The place in recent_ is only a hint that different puts can share, so all four parts
        // must match; otherwise the look is made and takes the place over.
        if (r.from == from && r.number == number && r.value == bits && r.seq == seq) return r.to;
        Looks l = items_[from];
        l.Put(slot, value, seq);
        const std::uint32_t to = Intern(std::move(l));
        r = {from, to, number, bits, seq};
        return to;
    }
}

std::uint32_t Spread::LooksTable::NumberCell(int decimals, bool separator, bool lock, std::uint64_t seq) {
    // Packs the three arguments into one value: 2 decimals with separator and lock give 8 + 2 + 1
    // = 11.
    const std::uint64_t bits = static_cast<std::uint64_t>(decimals) << 2 | (separator ? 2u : 0u) | (lock ? 1u : 0u);
    Remembered& r = recent_[(kNumberCell * 7u + static_cast<std::uint32_t>(bits) + static_cast<std::uint32_t>(seq)) %
                            recent_.size()];
    if (r.from == 0 && r.number == kNumberCell && r.value == bits && r.seq == seq) return r.to;
    Looks l;
    // A 0 tells the caller that no such look could be made; AppendRows then gives up before
    // writing any cell.
    if (!l.PutNumberCell(decimals, separator, lock, seq)) return 0;
    const std::uint32_t to = Intern(std::move(l));
    r = {0, to, kNumberCell, bits, seq};
    return to;
}

// Keeps only the looks that forEachId visits and rewrites each visited number in place. A number
// it passes over would afterwards point at another look or past the end.
template <class ForEachId>
void Spread::LooksTable::Compact(ForEachId forEachId) {
    constexpr std::uint32_t unseen = UINT32_MAX;
    std::vector<std::uint32_t> renumbered(items_.size(), unseen);
    std::vector<Looks> kept(1);
    renumbered[0] = 0;
    forEachId([&](std::uint32_t& id) {
        // Numbers are given in the order met: cells with 3, 0, 3, 1 become 1, 0, 1, 2. A look is
        // moved out once only; later cells take its number from renumbered.
        if (renumbered[id] == unseen) {
            renumbered[id] = static_cast<std::uint32_t>(kept.size());
            kept.push_back(std::move(items_[id]));
        }
        id = renumbered[id];
    });
    items_ = std::move(kept);
    byEntries_.clear();
    std::array<std::uint64_t, 4> key{};
    for (std::size_t id = 1; id < items_.size(); ++id)
        if (items_[id].InPlace(key)) byEntries_.emplace(key, static_cast<std::uint32_t>(id));
    // The remembered puts name looks by their old numbers, so they must be forgotten too.
    recent_.fill({});
    liveAtLast_ = items_.size();
}

void Spread::CompactLooks() {
    looks_.Compact([this](auto renumber) {
        // Both sets of cells number their looks in this one table, so both must be visited in the
        // same pass.
        for (Data* d : {&data_, &design_})
            for (Column& column : d->cells)
                for (Cell& c : column) renumber(c.looks);
    });
}

// Put is defined in this file only, so each type of setting used elsewhere needs its instance
// here; a setting of a new type needs another line.
template std::uint32_t Spread::LooksTable::Put(std::uint32_t, Slot<bool> StyleSet::*, const bool&, std::uint64_t);
template std::uint32_t Spread::LooksTable::Put(std::uint32_t, Slot<Color> StyleSet::*, const Color&, std::uint64_t);
template std::uint32_t Spread::LooksTable::Put(std::uint32_t, Slot<double> StyleSet::*, const double&, std::uint64_t);
template std::uint32_t Spread::LooksTable::Put(std::uint32_t, Slot<int> StyleSet::*, const int&, std::uint64_t);
template std::uint32_t Spread::LooksTable::Put(std::uint32_t, Slot<forms::CellType> StyleSet::*,
                                               const forms::CellType&, std::uint64_t);
template std::uint32_t Spread::LooksTable::Put(std::uint32_t, Slot<std::string> StyleSet::*, const std::string&,
                                               std::uint64_t);

}  // namespace forms
