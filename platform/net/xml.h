#pragma once
// XML documents (the MSXML document object as the program uses it).
//
//   net::XmlDocument doc;
//   if (doc.Load(url, 10)) {                         // synchronous HTTP GET + parse
//       if (auto m = doc.ChildText("mileage")) balance = *m;
//   }
//   doc.LoadXml("<?xml version=\"1.0\"?><r><use>T</use></r>");
//
// Load and LoadXml answer false (and keep the reason in ParseError()) when
// the address cannot be fetched or the text is not well-formed; the document
// is empty then. Texts are UTF-8 as the document gives them.
#include <memory>
#include <optional>
#include <string>

namespace net {

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    bool Load(const std::string& url, int timeoutSeconds);
    bool LoadXml(const std::string& text);
    bool Loaded() const { return loaded_; }
    const std::string& ParseError() const { return error_; }

    // Name of the top element ("" when nothing is loaded).
    std::string RootName() const;
    // Text of the top element's first child element of that name; nothing
    // when the document or the element is missing.
    std::optional<std::string> ChildText(const std::string& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
    std::string error_;
};

}  // namespace net
