/*
 * Keeps the list of installed printers and the one printer object that gathers printed text into a
 * document. Each operation goes to the current printer's backend through Send before it changes
 * the object, so a backend that throws leaves the font, colour and position as they were. Print
 * adds lines to the open document, and EndDoc hands it to the backend's Output. The list and the
 * current index are shared by all calls and filled from the configuration on first use, unless
 * InstallPrinters has set them.
 */
#include "platform/printer/printer.h"

#include <optional>

#include "platform/printer/errors.h"
#include "platform/printer/page_render.h"
#include "platform/sys/config.h"

namespace printer {

double LineHeight(const Font& font) { return font.size * 24.0; }

namespace {

struct Installed {
    std::string name;
    std::shared_ptr<Backend> backend;
};

struct State {
    std::optional<std::vector<Installed>> printers;  // empty optional: not read yet
    size_t current = 0;                               // index into printers
};

State& TheState() {
    static State state;
    return state;
}

std::vector<Installed>& List() {
    State& s = TheState();
    if (!s.printers) {
        std::vector<Installed> list;
        for (const auto& [name, text] : sys::Config().printers)
            list.push_back({name, MakeBackend(name, text)});
        // Stored only once it is complete: if reading the configuration throws, the list stays
        // unread and the next call tries again.
        s.printers = std::move(list);
        s.current = 0;
    }
    return *s.printers;
}

Operation Op(OpKind kind, std::string text = {}, double value = 0) {
    Operation op;
    op.kind = kind;
    op.text = std::move(text);
    op.value = value;
    return op;
}

// Gives null when no printer is installed. The pointer leads into the list, so it must not be kept
// across InstallPrinters or ResetPrinters.
const Installed* Current() {
    auto& list = List();
    if (TheState().current >= list.size()) return nullptr;
    return &list[TheState().current];
}

}  // namespace

std::vector<PrinterInfo> Printers() {
    std::vector<PrinterInfo> out;
    for (const auto& p : List()) out.push_back({p.name});
    return out;
}

// The order of the installed printers decides, not that of deviceNames: the first installed one
// that matches any name exactly wins.
bool SelectPrinter(const std::vector<std::string_view>& deviceNames) {
    auto& list = List();
    for (size_t i = 0; i < list.size(); ++i)
        for (std::string_view name : deviceNames)
            if (list[i].name == name) {
                // Changing the printer drops an unfinished document; selecting the current one
                // again keeps it.
                if (i != TheState().current) Printer().Discard();
                TheState().current = i;
                return true;
            }
    return false;
}

std::shared_ptr<Backend> BackendOf(std::string_view deviceName) {
    for (const auto& p : List())
        if (p.name == deviceName) return p.backend;
    return nullptr;
}

void InstallPrinters(std::vector<std::pair<std::string, std::shared_ptr<Backend>>> printers) {
    ResetPrinters();
    std::vector<Installed> list;
    for (auto& [name, backend] : printers) list.push_back({std::move(name), std::move(backend)});
    // Even an empty list counts as read, so the configuration is not consulted after this.
    TheState().printers = std::move(list);
}

void ResetPrinters() {
    TheState() = State{};
    Printer() = PrinterObject{};
}

PrinterObject& Printer() {
    static PrinterObject object;
    return object;
}

// ---- the printer object ----

std::string PrinterObject::DeviceName() const {
    const Installed* p = Current();
    return p ? p->name : std::string();
}

void PrinterObject::Send(const Operation& op) {
    const Installed* p = Current();
    if (p && p->backend) p->backend->Operation(op);
}

// Font and colour stay as set; only the document and the position start afresh.
void PrinterObject::Discard() {
    open_ = false;
    doc_ = Document{};
    x_ = 0;
    y_ = 0;
}

void PrinterObject::KillDoc() {
    Send(Op(OpKind::KillDoc));
    Discard();
}

void PrinterObject::EndDoc() {
    Send(Op(OpKind::EndDoc));
    const Installed* p = Current();
    bool hadDocument = open_;
    // The document is taken out and the object cleared before anything can fail below, so after an
    // error the next Print starts a new document and the failed one is not kept.
    Document doc = std::move(doc_);
    Discard();
    if (!hadDocument) return;
    if (!p) Raise(kErrNoPrinter);
    if (!p->backend) Raise(kErrPrinter, p->name + ": no backend");
    p->backend->Output(doc);
}

void PrinterObject::SetFontName(std::string name) {
    Send(Op(OpKind::FontName, name));
    font_.name = std::move(name);
}

void PrinterObject::SetFontSize(double points) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(points > 0)) Raise(kErrInvalidPropertyValue, "FontSize " + std::to_string(points));
    Send(Op(OpKind::FontSize, {}, points));
    font_.size = points;
}

void PrinterObject::SetFontBold(bool bold) {
    Send(Op(OpKind::FontBold, {}, bold ? 1.0 : 0.0));
    font_.bold = bold;
}

void PrinterObject::SetForeColor(long color) {
    Send(Op(OpKind::ForeColor, {}, static_cast<double>(color)));
    color_ = color;
}

void PrinterObject::SetCurrentX(double twips) {
    Send(Op(OpKind::CurrentX, {}, twips));
    x_ = twips;
}

void PrinterObject::SetCurrentY(double twips) {
    Send(Op(OpKind::CurrentY, {}, twips));
    y_ = twips;
}

double PrinterObject::TextWidth(std::string_view text) const { return DrawnWidth(font_, text); }

double PrinterObject::ScaleWidth() const {
    const Installed* p = Current();
    return p && p->backend ? p->backend->PrintableWidth() : PrintableRollWidth();
}

void PrinterObject::Print(std::string_view text) {
    const Installed* p = Current();
    if (!p) Raise(kErrNoPrinter);
    Operation op = Op(OpKind::Print, std::string(text));
    op.font = font_;
    op.x = x_;
    op.y = y_;
    Send(op);
    if (!open_) {
        open_ = true;
        // The document takes the name of the printer that is current at its first Print.
        doc_ = Document{p->name, {}};
    }
    double height = LineHeight(font_);
    doc_.lines.push_back({x_, y_, font_, color_, std::string(text), height});
    // As after a line break: two prints at 10 pt from the top stand at y 0 and 240 and leave y at
    // 480, with x back at the left edge.
    x_ = 0;
    y_ += height;
}

}  // namespace printer
