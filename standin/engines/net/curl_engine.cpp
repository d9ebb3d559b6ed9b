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
#include <chrono>
#include <initializer_list>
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

using Clock = std::chrono::steady_clock;

bool is_field(const std::pair<std::string, std::string>& field, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return curl_strequal(field.first.c_str(), name) != 0; });
}

// The value of the first field of that name, or null.
const std::string* field(const HeaderFields& fields, const char* name) {
    auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return is_field(f, {name}); });
    return at != fields.end() ? &at->second : nullptr;
}

void erase_fields(HeaderFields& fields, std::initializer_list<const char*> names) {
    fields.erase(
        std::remove_if(fields.begin(), fields.end(), [&](const auto& f) { return is_field(f, names); }),
        fields.end());
}

// The end of a time-out that starts now. The clock counts nanoseconds: a time-out it cannot reach (a time
// span of centuries) never ends, rather than wrapping round to an end long past.
Clock::time_point deadline_after(std::int64_t timeout_ms) {
    const Clock::time_point now = Clock::now();
    const auto timeout = std::chrono::milliseconds(std::max<std::int64_t>(1, timeout_ms));
    const auto reach = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
    return timeout < reach ? now + timeout : Clock::time_point::max();
}

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request that follows a redirect to `next` (RFC 9110 section 15.4, and the fetch standard's
// HTTP-redirect fetch): a POST answered 301 or 302, and any method but HEAD answered 303, becomes a GET
// without body and without the fields that describe one; 307 and 308 keep method and body. Credentials of the
// caller's own fields go to the origin they were meant for only.
void follow(Transfer& t, long status, std::string next) {
    const bool post = curl_strequal(t.method.c_str(), "POST") != 0;
    const bool head = curl_strequal(t.method.c_str(), "HEAD") != 0;
    if (((status == 301 || status == 302) && post) || (status == 303 && !head)) {
        t.method = "GET";
        t.body.clear();
        t.has_body = false;
        erase_fields(t.headers, {"Content-Type", "Content-Length", "Content-Encoding", "Content-Language",
                                 "Content-Location"});
    }
    if (!t.addresses->same_origin(next, t.address))
        erase_fields(t.headers, {"Authorization", "Cookie", "Proxy-Authorization"});
    t.address = std::move(next);
}

class CurlEngine : public NetEngine {
public:
    CurlEngine() { m_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

    // Redirects are followed here rather than by libcurl, which keeps a method it was told to send and the
    // caller's fields for every request.
    Received transfer(const Transfer& first) override {
        if (!m_ready)
            throw HttpRequestError("The network library could not be initialised.");
        const Clock::time_point deadline = deadline_after(first.timeout_ms);
        Transfer t = first;
        for (long followed = 0;; ++followed) {
            Received received = perform(t, deadline);
            const std::string* location = field(received.headers, "Location");
            if (!is_redirect(received.status) || location == nullptr || t.max_redirects <= 0 ||
                t.addresses == nullptr)
                return received;
            // Read as the URL standard reads it, as the origins are: libcurl's own reading of an address
            // differs from it (backslashes, slashes after the scheme, numeric and international hosts).
            std::string next = t.addresses->resolve(t.address, *location);
            if (next.empty())
                throw HttpRequestError("The request to '" + t.shown_address +
                                       "' was redirected to an address that is not valid.");
            if (followed == t.max_redirects)
                throw HttpRequestError("The request to '" + t.shown_address + "' failed: Maximum (" +
                                       std::to_string(t.max_redirects) + ") redirects followed.");
            follow(t, received.status, std::move(next));
        }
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
    // One request and its response.
    Received perform(const Transfer& t, Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw TimeoutError("The request to '" + t.shown_address + "' timed out after " +
                               std::to_string(t.timeout_ms) + " ms.");
        std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
        if (!curl)
            throw HttpRequestError("The network library could not start a transfer.");
        CURL* c = curl.get();
        Received received;
        Sink sink{&received, t.max_body_bytes, ResponseFields(received.headers, t.max_header_bytes)};
        char error[CURL_ERROR_SIZE] = "";

        curl_easy_setopt(c, CURLOPT_URL, t.address.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, t.protocols.c_str());
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, t.pre_authenticate ? CURLAUTH_BASIC : CURLAUTH_ANY);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!t.ca_file.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, t.ca_file.c_str());
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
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
            // Never null: libcurl takes null for "read the body through the read callback".
            curl_easy_setopt(c, CURLOPT_POSTFIELDS,
                             t.body.empty() ? "" : reinterpret_cast<const char*>(t.body.data()));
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

    bool m_ready = false;
};

} // namespace
} // namespace pexalo::standin::net

PEXALO_ENGINE(net, pexalo::standin::net::NetEngine, pexalo::standin::net::CurlEngine)
