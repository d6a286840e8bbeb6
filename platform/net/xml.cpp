/*
 * Loads an XML document from a URL or a string and reads names and texts off its top element. Load
 * fetches through OpenURL and hands the text to LoadXml, which sets the tree, loaded_ and error_
 * together. The readers check loaded_ before they touch the tree.
 */
#include "platform/net/xml.h"

#include <pugixml.hpp>

#include "platform/net/http.h"
#include "platform/net/net_error.h"
#include "platform/vb/error.h"

namespace net {

struct XmlDocument::Impl {
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load(const std::string& url, int timeoutSeconds) {
    std::string text;
    try {
        text = OpenURL(url, timeoutSeconds);
    } catch (const vb::Error& e) {
        impl_->doc.reset();
        loaded_ = false;
        error_ = e.description;
        return false;
    }
    return LoadXml(text);
}

bool XmlDocument::LoadXml(const std::string& text) {
    impl_->doc.reset();
    const pugi::xml_parse_result r = impl_->doc.load_buffer(text.data(), text.size());
    loaded_ = r && impl_->doc.document_element();
    if (loaded_) {
        error_.clear();
    } else {
        error_ = std::string(NetErrorText(kErrXmlParse)) + (r ? ": no top element" : std::string(": ") + r.description());
        // pugixml can keep the part it read before an error, so the tree is emptied.
        impl_->doc.reset();
    }
    return loaded_;
}

std::string XmlDocument::RootName() const {
    return loaded_ ? impl_->doc.document_element().name() : "";
}

std::optional<std::string> XmlDocument::ChildText(const std::string& name) const {
    if (!loaded_) return std::nullopt;
    pugi::xml_node child = impl_->doc.document_element().child(name.c_str());
    if (!child) return std::nullopt;
    // An element without text gives "", which differs from the nullopt of a missing one.
    return std::string(child.text().get());
}

}  // namespace net
