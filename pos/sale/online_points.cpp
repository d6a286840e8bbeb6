/*
 * Asks the online shop about one member number over HTTP and turns its XML answer into optional
 * texts. FetchOnlinePoints builds the address, makes the request and hands the body to
 * ReadOnlinePointXml. Failures come back as false with the caller's reply unchanged, so the caller
 * decides what to show.
 */
#include "pos/sale/online_points.h"

#include <pugixml.hpp>

#include "platform/net/http.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

bool ReadOnlinePointXml(const std::string& text, OnlinePointReply& reply) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size()) || !doc.document_element()) return false;
    // Work goes on in a copy of the caller's reply, so fields the document does not mention keep
    // their earlier values.
    OnlinePointReply read = reply;
    // Every top-level node but the declaration: in practice the one element.
    for (pugi::xml_node top : doc.children()) {
        if (top.type() == pugi::node_declaration || vb::LCase(top.name()) == "xml") continue;
        for (pugi::xml_node child : top.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string name = child.name();
            // An element without text gives "", which still sets the field; only a missing element
            // leaves it alone.
            std::string value = child.text().get();
            if (name == "use") read.use = value;
            else if (name == "pid") read.pid = value;
            else if (name == "mileage") read.mileage = value;
            else if (name == "name") read.name = value;
            else if (name == "tel") read.tel = value;
            else if (name == "hp") read.hp = value;
            else if (name == "user_barcode") read.user_barcode = value;
        }
    }
    reply = std::move(read);
    return true;
}

std::string OnlinePointUrl(const std::string& prefix, const std::string& memberNumber) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = prefix;
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 0x7F. A blank (0x20) becomes
    // "%20".
    for (unsigned char c : memberNumber) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 0x0F]);
        }
    }
    return url;
}

bool FetchOnlinePoints(const std::string& prefix, const std::string& memberNumber, OnlinePointReply& reply,
                       int timeoutSeconds) {
    if (vb::Trim(prefix).empty()) return false;
    std::string text;
    // A vb::Error from the request ends here as a debugger line and false.
    try {
        text = net::OpenURL(OnlinePointUrl(prefix, memberNumber), timeoutSeconds);
    } catch (const vb::Error& e) {
        sys::DebugOutput("online points of member '" + memberNumber + "' not read: " + e.description);
        return false;
    }
    return ReadOnlinePointXml(text, reply);
}
