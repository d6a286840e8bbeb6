#pragma once
// What a user sees of a form in its window, checked against its widgets'
// rectangles: every control lies inside its form and its container, every
// caption and text fits its box by the font's metrics, and no two controls
// cover each other.
//
//   LayoutRules rules;
//   rules.designedOverlaps = {{"PicTop", "Sps"}};     // meant so, with a comment at the caller
//   for (const std::string& fault : LayoutFaults(*ui, form, rules)) ADD_FAILURE() << fault;
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_backend.h"

namespace qttest {

struct LayoutRules {
    // Pairs of controls (by name, either order) that are meant to overlap.
    std::set<std::pair<std::string, std::string>> designedOverlaps;
    // Controls meant to reach past the edge of their form or container.
    std::set<std::string> designedPastEdge;
    // Grid columns ("sps:3") whose designed width cuts their cells on purpose;
    // "sps:*" for every column of that grid.
    std::set<std::string> designedCutColumns;
};

// The faults of the shown form's window, one text each ("Frm_Cal.BtnCalOK:
// reaches 29 px past the bottom of Frm_Cal"); empty when it is sound.
std::vector<std::string> LayoutFaults(formsqt::QtBackend& ui, const forms::Form& form, const LayoutRules& rules = {});

}  // namespace qttest
