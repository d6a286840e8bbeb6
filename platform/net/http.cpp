/*
 * Fetches a page with libcurl and turns failures into vb::Error. HttpGet sets up a fresh handle
 * for each call, collects the body through Append and answers whatever status the server gave.
 * OpenURL builds on it and accepts only 2xx. Failed transfers pass through FromCurl, which picks
 * the error number, and Raise, which adds the detail to its text.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/net/net_error.h"
#include "platform/vb/error.h"

namespace net {

const char* NetErrorText(NetError number) {
    switch (number) {
    case kErrNetResolve: return "Unable to resolve host name";
    case kErrNetConnect: return "Unable to connect to remote host";
    case kErrNetTimeout: return "Request timed out";
    case kErrNetBadUrl: return "Invalid URL";
    case kErrXmlParse: return "The document is not well-formed XML";
    case kErrNetRequest: break;
    }
    return "The request could not be completed";
}

namespace {

[[noreturn]] void Raise(NetError number, const std::string& detail = {}) {
    std::string text = NetErrorText(number);
    if (!detail.empty()) text += " (" + detail + ")";
    throw vb::Error(number, text);
}

NetError FromCurl(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kErrNetResolve;
    case CURLE_COULDNT_CONNECT: return kErrNetConnect;
    case CURLE_OPERATION_TIMEDOUT: return kErrNetTimeout;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return kErrNetBadUrl;
    default: return kErrNetRequest;
    }
}

// libcurl takes any return value other than the size it passed in as a write error and ends the
// transfer, so the full size is answered.
size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void GlobalInit() {
    // libcurl's global setup has to come before the first handle and should run once, even when
    // several threads make their first request together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets unique_ptr free the handle on every way out of HttpGet, including a throw from Raise.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

HttpReply HttpGet(const std::string& url, int timeoutSeconds) {
    GlobalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) Raise(kErrNetRequest, "no transfer handle");
    // Zero or negative seconds become 1000 ms, because libcurl reads a timeout of 0 as no limit at
    // all.
    const long limitMs = 1000L * (timeoutSeconds < 1 ? 1 : timeoutSeconds);

    HttpReply reply;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM in a windowed program
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(c);
    // libcurl may leave the buffer empty, and then the general text for the code serves as the
    // detail.
    if (code != CURLE_OK) Raise(FromCurl(code), errorText[0] ? errorText : curl_easy_strerror(code));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

std::string OpenURL(const std::string& url, int timeoutSeconds) {
    HttpReply reply = HttpGet(url, timeoutSeconds);
    // A 404 throws "The request could not be completed (HTTP status 404)".
    if (reply.status < 200 || reply.status > 299) Raise(kErrNetRequest, "HTTP status " + std::to_string(reply.status));
    return std::move(reply.body);
}

}  // namespace net
