/*
 * Builds the XML reply to a request path by looking up its member number in a table. The server's
 * handler calls Answer, which gets the number from MemberNumberOf, searches the members and writes
 * the values through Element so that they are escaped. The handler runs on the server's thread and
 * reads members_ without a lock of its own, which holds as long as the table stays unchanged after
 * construction.
 */
#include "tools/member_service_double/member_service_double.h"

namespace memberservice {

namespace {

// Works in one pass over the input, so the "&" of an entity just written is not escaped again:
// O'Neil becomes O&apos;Neil.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + Escaped(value) + "</" + name + ">";
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present: "%4D" gives 4 * 16 + 13 = 77, the letter M, while a cut-off
        // or malformed escape is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

}  // namespace

const std::vector<OnlineMember>& DemoMembers() {
    static const std::vector<OnlineMember> members = {
        {"MQ00000001", "T", "hong.gildong", "홍길동", "02-111-0001", "010-1111-0001", "3000"},
        {"MQ00000002", "T", "kim.younghee", "김영희", "02-111-0002", "010-1111-0002", "2500"},
        {"MQ00000011", "T", "jung.daeun", "정다은", "02-222-0011", "010-2222-0011", "800"},
        {"MQ00000012", "N", "han.garam", "한가람", "", "010-2222-0012", "0"},
        {"MQ00000013", "T", "oneil", "O'Neil", "", "010-2222-0013", "150"},
    };
    return members;
}

std::string MemberNumberOf(const std::string& path) {
    const size_t query = path.find('?');
    if (query == std::string::npos) return "";
    const size_t equals = path.rfind('=');
    // An equals sign before the question mark belongs to the path and carries no number.
    if (equals == std::string::npos || equals < query) return "";
    return PercentDecoded(path.substr(equals + 1));
}

loopback::HttpServer::Page Answer(const std::string& path, const std::vector<OnlineMember>& members) {
    const std::string number = MemberNumberOf(path);
    // Also taken when the parameter is there but empty, as in "?user_barcode=".
    if (number.empty()) return {404, "no member number", false, "text/plain"};
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><member>";
    const OnlineMember* found = nullptr;
    // The search runs to the end, so of two entries with the same number the later one answers.
    for (const OnlineMember& m : members)
        if (m.number == number) found = &m;
    if (found) {
        body += Element("use", found->use) + Element("pid", found->pid) + Element("mileage", found->mileage) +
                Element("name", found->name) + Element("tel", found->tel) + Element("hp", found->hp) +
                Element("user_barcode", found->number);
    } else {
        body += Element("use", "F") + Element("pid", "") + Element("name", "F");
    }
    body += "</member>";
    return {200, body, false, "text/xml; charset=utf-8"};
}

// members_ is declared before server_ and so is destroyed after it; the server's destructor joins
// the thread that runs the handler, which therefore never sees a destroyed table.
MemberServiceDouble::MemberServiceDouble(std::uint16_t port, std::vector<OnlineMember> members)
    : members_(std::move(members)), server_(port) {
    server_.SetHandler([this](const std::string& path) { return Answer(path, members_); });
}

}  // namespace memberservice
