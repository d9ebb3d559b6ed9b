// The network engine over libcurl: certificates and host names are always checked, the protocols of a
// transfer and of its redirects are the ones it names, and the time-out, the redirects, the body and the
// headers are bounded.
#include "standin/engines/net/net_engine.h"
#include "standin/engines/net/response_fields.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace pexalo::standin::net {
namespace {

struct Sink {
    Received* received;
    std::size_t max_body;
    ResponseFields head;
    bool body_too_large = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t n = size * count;
    auto& body = sink->received->body;
    if (body.size() + n > sink->max_body) {
        sink->body_too_large = true;
        return 0; // ends the transfer
    }
    body.insert(body.end(), data, data + n);
    return n;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t n = size * count;
    return sink->head.take(std::string_view(data, n)) ? n : 0;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class CurlEngine : public NetEngine {
public:
    CurlEngine() { m_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

    Received transfer(const Transfer& t) override {
        if (!m_ready)
            throw HttpRequestError("The network library could not be initialised.");
        std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
        if (!curl)
            throw HttpRequestError("The network library could not start a transfer.");
        CURL* c = curl.get();
        Received received;
        Sink sink{&received, t.max_body_bytes, ResponseFields(received.headers, t.max_header_bytes)};
        char error[CURL_ERROR_SIZE] = "";

        curl_easy_setopt(c, CURLOPT_URL, t.address.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, t.protocols.c_str());
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, t.protocols.c_str());
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, t.max_redirects > 0 ? 1L : 0L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, t.max_redirects);
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, t.pre_authenticate ? CURLAUTH_BASIC : CURLAUTH_ANY);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!t.ca_file.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, t.ca_file.c_str());
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, t.timeout_ms)));
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""); // decoded bodies count against the bound
        if (t.max_body_bytes > 0)
            curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.max_body_bytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &sink);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

        if (t.method == "HEAD")
            curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        else if (t.method != "GET" || t.has_body)
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, t.method.c_str());
        if (t.has_body) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(t.body.data()));
        }
        std::unique_ptr<curl_slist, ListDeleter> fields;
        for (const auto& [name, value] : t.headers) {
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            curl_slist* next = curl_slist_append(fields.get(), line.c_str());
            if (next == nullptr)
                throw HttpRequestError("Out of memory while building the request headers.");
            fields.release();
            fields.reset(next);
        }
        // No "Expect" of libcurl's own, and no form type for a body whose type the caller did not give.
        bool typed = std::any_of(t.headers.begin(), t.headers.end(), [](const auto& field) {
            return curl_strequal(field.first.c_str(), "Content-Type") != 0;
        });
        for (const char* line : {"Expect:", typed || !t.has_body ? nullptr : "Content-Type:"}) {
            if (line == nullptr)
                continue;
            curl_slist* next = curl_slist_append(fields.get(), line);
            if (next == nullptr)
                throw HttpRequestError("Out of memory while building the request headers.");
            fields.release();
            fields.reset(next);
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, fields.get());

        CURLcode code = curl_easy_perform(c);
        if (sink.body_too_large || code == CURLE_FILESIZE_EXCEEDED)
            throw HttpRequestError("The response from '" + t.shown_address + "' is larger than " +
                                   std::to_string(t.max_body_bytes) + " bytes.");
        if (sink.head.too_large())
            throw HttpRequestError("The response headers from '" + t.shown_address + "' are larger than " +
                                   std::to_string(t.max_header_bytes) + " bytes.");
        if (code == CURLE_OPERATION_TIMEDOUT)
            throw TimeoutError("The request to '" + t.shown_address + "' timed out after " +
                               std::to_string(t.timeout_ms) + " ms.");
        if (code != CURLE_OK)
            throw HttpRequestError("The request to '" + t.shown_address + "' failed: " +
                                   (error[0] != '\0' ? std::string(error) : curl_easy_strerror(code)) + ".");
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        char* final_address = nullptr;
        curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &final_address);
        // libcurl decoded a compressed body: its fields no longer describe what the caller receives.
        auto& got = received.headers;
        bool decoded = std::any_of(got.begin(), got.end(), [](const auto& field) {
            return curl_strequal(field.first.c_str(), "Content-Encoding") != 0;
        });
        if (decoded)
            got.erase(std::remove_if(got.begin(), got.end(),
                                     [](const auto& field) {
                                         return curl_strequal(field.first.c_str(), "Content-Encoding") != 0 ||
                                                curl_strequal(field.first.c_str(), "Content-Length") != 0;
                                     }),
                      got.end());
        received.status = status;
        received.address = final_address != nullptr ? final_address : t.address;
        return received;
    }

    std::vector<std::uint8_t> decode_base64(std::string_view text) override {
        if (text.size() % 4 != 0)
            throw FormatError("The base64 data has a length that is not a multiple of 4.");
        std::vector<std::uint8_t> out(text.size() / 4 * 3 + 1);
        int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
        if (n < 0)
            throw FormatError("The data is not valid base64.");
        std::size_t padding = text.size() - text.find_last_not_of('=') - 1;
        out.resize(static_cast<std::size_t>(n) - std::min<std::size_t>(padding, static_cast<std::size_t>(n)));
        return out;
    }

private:
    bool m_ready = false;
};

} // namespace
} // namespace pexalo::standin::net

PEXALO_ENGINE(net, pexalo::standin::net::NetEngine, pexalo::standin::net::CurlEngine)
