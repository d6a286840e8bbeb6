/*
 * Turns dates into text by walking a picker pattern, and keeps the picker's value, format and
 * custom pattern. Text() chooses a pattern from the format and runs FormatPickerDate on each call,
 * so no formatted text is stored that could go stale. The design copy holds all three settings, so
 * they are saved and restored together.
 */
#include "platform/forms/controls.h"

#include <cstdio>

#include "platform/forms/error.h"

namespace forms {

// ---------------------------------------------------------------------------
// DTPicker

std::string FormatPickerDate(const vb::Date& d, const std::string& pattern) {
    std::string out;
    char buf[16];
    size_t i = 0;
    // Counts how often c repeats from position i. Each case calls it with the character already
    // found there, so n is at least 1 and the outer loop moves on.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        char c = pattern[i];
        size_t n = 0;
        switch (c) {
            case 'y':
                n = run('y');
                // For 2005, three or more y give 2005, two give 05 and one gives 5.
                if (n >= 3)
                    std::snprintf(buf, sizeof buf, "%04d", d.year);
                else
                    std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", d.year % 100);
                break;
            case 'M':
                n = run('M');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.month);
                break;
            case 'd':
                n = run('d');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.day);
                break;
            case 'H':
                n = run('H');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.hour);
                break;
            case 'h': {
                n = run('h');
                // Hours 0 and 12 both show as 12; 13 shows as 1.
                int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", h12);
                break;
            }
            case 'm':
                n = run('m');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.minute);
                break;
            case 's':
                n = run('s');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.second);
                break;
            case 't':
                n = run('t');
                std::snprintf(buf, sizeof buf, "%s", d.hour < 12 ? "AM" : "PM");
                break;
            default:
                // Copies one byte at a time. Multi-byte UTF-8 text such as the Korean date words
                // survives, because its bytes never equal an ASCII pattern letter.
                n = 1;
                buf[0] = c;
                buf[1] = 0;
                break;
        }
        out += buf;
        i += n;
    }
    return out;
}

DTPicker::DTPicker(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::DTPicker, std::move(name), g, d) {
    // A format given in the design is a pattern, so it also switches the picker to dtpCustom;
    // without one, dtpShortDate stays.
    if (d.format) {
        s_.format = dtpCustom;
        s_.customFormat = *d.format;
    }
}

void DTPicker::SetValue(const vb::Date& v) {
    if (SetProp(s_.value, v, Prop::Value)) Change();
}

void DTPicker::UserSetValue(const vb::Date& v) { SetValue(v); }

void DTPicker::SetFormat(int f) {
    // The range test relies on the format constants running from 0 to 3 without gaps.
    if (f < dtpLongDate || f > dtpCustom) Raise(kErrInvalidPropertyValue);
    SetProp(s_.format, f, Prop::Format);
}

void DTPicker::SetCustomFormat(std::string f) { SetProp(s_.customFormat, std::move(f), Prop::Format); }

std::string DTPicker::Text() const {
    switch (s_.format) {
        case dtpLongDate: return FormatPickerDate(s_.value, "yyyy년 M월 d일");
        case dtpTime: return FormatPickerDate(s_.value, "HH:mm:ss");
        case dtpCustom: return FormatPickerDate(s_.value, s_.customFormat);
        default: return FormatPickerDate(s_.value, "yyyy-MM-dd");
    }
}

void DTPicker::SaveDesign() {
    Control::SaveDesign();
    design_ = s_;
}

void DTPicker::RestoreDesign() {
    Control::RestoreDesign();
    // Assigns the state directly instead of calling SetValue, so this step does not fire Change.
    s_ = design_;
}

}  // namespace forms
