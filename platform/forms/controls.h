#pragma once
// The standard controls: command button, text box, label, check box, option
// button, combo box, frame, picture box, line, date picker and tab strip.
// Every control is constructed as a member of its form:
//   forms::TextBox TxtCal{this, "TxtCal", {135, 135, 3345, 480}, D().Align(vbRightJustify)};
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/vb/date.h"

namespace forms {

// A control with a caption; "&" marks the access key ("&&" is a plain "&").
class CaptionControl : public Control {
public:
    CaptionControl(Form* owner, ControlKind kind, std::string name, Geometry g, const Design& d);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    char32_t AccessKey() const override;
    void SaveDesign() override;
    void RestoreDesign() override;

protected:
    virtual void CaptionChanged() {}

private:
    std::string caption_, designCaption_;
};

class CommandButton : public CaptionControl {
public:
    CommandButton(Form* owner, std::string name, Geometry g, const Design& d = {});
    void DefaultKeyDown(int keyCode, int shift) override;
};

class Label : public CaptionControl {
public:
    Label(Form* owner, std::string name, Geometry g, const Design& d = {});
    int Alignment() const { return s_.alignment; }
    void SetAlignment(int a);
    int BorderStyle() const { return s_.borderStyle; }
    void SetBorderStyle(int b);
    // Fires when the caption changes.
    Event<> Change;
    void SaveDesign() override;
    void RestoreDesign() override;

protected:
    void CaptionChanged() override { Change(); }

private:
    struct State {
        int alignment = vbLeftJustify;
        int borderStyle = 0;
    } s_, design_;
};

class TextBox : public Control {
public:
    TextBox(Form* owner, std::string name, Geometry g, const Design& d = {});
    const std::string& Text() const { return s_.text; }
    // Sets the text (Change fires when it differs); the caret goes to its end.
    void SetText(std::string text);
    // Characters the user may type; 0 = no limit.
    int MaxLength() const { return s_.maxLength; }
    void SetMaxLength(int n);
    int Alignment() const { return s_.alignment; }
    void SetAlignment(int a);
    // The character shown for each typed one ("" = the text itself).
    const std::string& PasswordChar() const { return s_.passwordChar; }
    void SetPasswordChar(std::string ch);
    // Locked: the user cannot change the text.
    bool Locked() const { return s_.locked; }
    void SetLocked(bool on);
    bool MultiLine() const { return s_.multiLine; }
    // Caret and selection, counted in characters.
    int SelStart() const { return s_.selStart; }
    void SetSelStart(int pos);
    int SelLength() const { return s_.selLength; }
    void SetSelLength(int len);
    std::string SelText() const;
    void SetSelText(const std::string& text);
    // The text as the screen shows it (password characters in place).
    std::string DisplayText() const;

    Event<> Change;

    void SaveDesign() override;
    void RestoreDesign() override;
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(int keyAscii) override;
    // The user replaces the text (paste); MaxLength applies.
    void UserSetText(const std::string& text);

private:
    void Edit(const std::u32string& text, int caret);
    // Shift with an arrow, Home or End: the caret moves to `caret` and the
    // selection spans from where it was anchored.
    void SelectTo(int caret);
    bool caretAtStart_ = false;  // the caret stands at the selection's start
    struct State {
        std::string text;
        int maxLength = 0;
        int alignment = vbLeftJustify;
        std::string passwordChar;
        bool locked = false, multiLine = false;
        int selStart = 0, selLength = 0;
    } s_, design_;
};

class CheckBox : public CaptionControl {
public:
    CheckBox(Form* owner, std::string name, Geometry g, const Design& d = {});
    int Value() const { return value_; }
    // 0 unchecked, 1 checked, 2 grayed; Click fires when the value changes,
    // also when code sets it.
    void SetValue(int v);
    void SaveDesign() override;
    void RestoreDesign() override;
    void UserClick() override;
    void DefaultKeyUp(int keyCode, int shift) override;

private:
    int value_ = vbUnchecked, design_ = vbUnchecked;
};

class OptionButton : public CaptionControl {
public:
    OptionButton(Form* owner, std::string name, Geometry g, const Design& d = {});
    bool Value() const { return value_; }
    // Selecting one clears the other option buttons of the same container.
    // Click fires when code selects an option that was not selected; a
    // user's click always fires it.
    void SetValue(bool on);
    void SaveDesign() override;
    void RestoreDesign() override;
    void UserClick() override;

private:
    void SelectExclusive();
    bool value_ = false, design_ = false;
};

class ComboBox : public Control {
public:
    ComboBox(Form* owner, std::string name, Geometry g, const Design& d = {});
    // vbComboDropdown (0, can be typed into) or vbComboDropdownList (2).
    int Style() const { return s_.style; }
    void AddItem(const std::string& item, int index = -1);
    void RemoveItem(int index);
    // Empties the list; ListIndex becomes -1 and the text empty (no Click).
    void Clear();
    int ListCount() const { return static_cast<int>(s_.items.size()); }
    const std::string& List(int index) const;
    void SetList(int index, const std::string& item);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int ListIndex() const { return s_.listIndex; }
    // Selects an entry (-1 = none); Click fires when it changes, also from code.
    void SetListIndex(int index);
    const std::string& Text() const { return s_.text; }
    // Drop-down list: selects the entry with this text (error 383 when none);
    // drop-down combo: sets the edit text.
    void SetText(const std::string& text);
    bool Locked() const { return s_.locked; }
    void SetLocked(bool on);

    Event<> Change;

    void SaveDesign() override;
    void RestoreDesign() override;
    void DefaultKeyPress(int keyAscii) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    // The user picks an entry from the list: Click fires.
    void UserSelect(int index);

private:
    struct State {
        int style = vbComboDropdown;
        std::vector<std::string> items;
        std::vector<long> itemData;
        int listIndex = -1;
        std::string text;
        bool locked = false;
    } s_, design_;
};

class Frame : public CaptionControl {
public:
    Frame(Form* owner, std::string name, Geometry g, const Design& d = {});
    double InsetX() const override { return 0; }
    double InsetY() const override { return 0; }
};

class PictureBox : public Control, public Surface {
public:
    PictureBox(Form* owner, std::string name, Geometry g, const Design& d = {});
    int BorderStyle() const { return s_.borderStyle; }
    void SetBorderStyle(int b);
    // 0 flat, 1 3D.
    int Appearance() const { return s_.appearance; }
    void SetAppearance(int a);
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double InsetX() const override;
    double InsetY() const override;
    void SaveDesign() override;
    void RestoreDesign() override;

protected:
    void SurfaceChanged(Prop p) override { Changed(p); }
    Color SurfaceForeColor() const override { return ForeColor(); }
    void Resized() override { Resize(); }

private:
    double Border() const;
    struct State {
        int borderStyle = 1;
        int appearance = 1;
        bool autoRedraw = false;
    } s_, design_;
};

// A line; its geometry is X1, Y1, X2, Y2.
class Line : public Control {
public:
    Line(Form* owner, std::string name, Geometry g, const Design& d = {});
    double X1() const { return s_.x1; }
    double Y1() const { return s_.y1; }
    double X2() const { return s_.x2; }
    double Y2() const { return s_.y2; }
    void SetPoints(double x1, double y1, double x2, double y2);
    Color BorderColor() const { return s_.color; }
    void SetBorderColor(Color c);
    int BorderWidth() const { return s_.width; }
    void SetBorderWidth(int w);
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    struct State {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Color color = vbBlack;
        int width = 1;
    } s_, design_;
};

// Date picker.
constexpr int dtpLongDate = 0;
constexpr int dtpShortDate = 1;
constexpr int dtpTime = 2;
constexpr int dtpCustom = 3;

class DTPicker : public Control {
public:
    DTPicker(Form* owner, std::string name, Geometry g, const Design& d = {});
    const vb::Date& Value() const { return s_.value; }
    // Change fires when the value differs.
    void SetValue(const vb::Date& v);
    int Format() const { return s_.format; }
    void SetFormat(int f);
    // The pattern of dtpCustom: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, ss, tt.
    const std::string& CustomFormat() const { return s_.customFormat; }
    void SetCustomFormat(std::string f);
    // The value as the picker shows it.
    std::string Text() const;
    Event<> Change;
    void SaveDesign() override;
    void RestoreDesign() override;
    // The user picks a date: Change fires.
    void UserSetValue(const vb::Date& v);

private:
    struct State {
        vb::Date value{2000, 1, 1};
        int format = dtpShortDate;
        std::string customFormat;
    } s_, design_;
};

// Formats a date with a picker pattern ("yyyy-MM-dd").
std::string FormatPickerDate(const vb::Date& d, const std::string& pattern);

// Tab strip; tabs are numbered from 1, as the system's Tabs collection.
class TabStrip : public Control {
public:
    TabStrip(Form* owner, std::string name, Geometry g, const Design& d = {});
    void AddTab(const std::string& caption, const std::string& key = "");
    void ClearTabs();
    int TabCount() const { return static_cast<int>(s_.tabs.size()); }
    const std::string& TabCaption(int index) const;
    void SetTabCaption(int index, const std::string& caption);
    const std::string& TabKey(int index) const;
    // The selected tab (1..TabCount, 0 when there is none).
    int SelectedIndex() const { return s_.selected; }
    // Selects a tab; Click fires when the selection changes, also from code.
    void SetSelectedIndex(int index);
    void SaveDesign() override;
    void RestoreDesign() override;
    // The user clicks a tab: Click fires.
    void UserSelect(int index);

private:
    struct Tab {
        std::string caption, key;
    };
    struct State {
        std::vector<Tab> tabs;
        int selected = 0;
    } s_, design_;
};

}  // namespace forms
