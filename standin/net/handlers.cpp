/*
 * Turns a request into a response according to the scheme of its address. MessageHandler::invoke
 * asks the handler's filters, calls the concrete handle() and stores the result in the operation
 * context. The file and data handlers produce the body themselves and answer with status 200,
 * while the http and ftp handlers describe the job with transfer_of and give it to the network
 * engine. All four build their answer with respond, which sorts fields between the content's and
 * the response's headers. The certificate authority file is state shared by all transfers.
 */
#include "standin/net/handlers.h"

#include "standin/engines/net/net_engine.h"
#include "standin/net/addresses.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/local_files.h"
#include "standin/url/url.h"
#include "standin_types/svg.net.h"
#include "standin_types/svg.net.messagefilters.h"
#include "standin_types/svg.net.messagehandlers.h"

#include <algorithm>

namespace pexalo::standin::net {

namespace {

// The most header bytes one response may carry.
constexpr std::size_t kMaxHeaderBytes = std::size_t(64) << 10;

const char kFilter[] = "Pexalo.Svg.Net.MessageFilter";

// One string for the whole process. transfer_of reads it anew for each transfer, so a change
// counts from the next transfer on.
std::string& trusted_authorities() {
    static std::string file;
    return file;
}

std::string lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char of 0x80 and above may have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A received field value as text. HTTP leaves bytes of 0x80 and above opaque; a value that is UTF-8 is read
// as such, any other as ISO-8859-1, byte for character, which every byte sequence is.
std::string received_text(const std::string& value) {
    if (url::valid_utf8(value) == value)
        return value;
    std::string text;
    for (unsigned char c : value) {
        if (c < 0x80) {
            text += char(c);
        } else {
            // A character from 0x80 to 0xFF takes two UTF-8 bytes: the top two bits go into the
            // first, the low six into the second. 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
            // 0x29).
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Fields that arrived from elsewhere: a field this model cannot hold (a name that is no token, a content
// type that is no type/subtype) is left out rather than failing the whole response.
void add_received(HeaderCollection& headers, const std::string& name, const std::string& value) {
    try {
        headers.add(name, received_text(value));
    } catch (const FormatError&) {
    }
}

// Content-Type, Content-Length and the other names known to is_content_header go to the content's
// headers, the rest to the response's. `address` is where the body came from, which may differ
// from the request's address.
std::shared_ptr<ResponseMessage> respond(const std::shared_ptr<RequestMessage>& request, int status,
                                         const std::string& address, Bytes body, const HeaderFields& fields) {
    auto response = std::make_shared<ResponseMessage>(request, status, address);
    auto content = std::make_shared<ByteArrayContent>(std::move(body));
    for (const auto& [name, value] : fields)
        add_received(is_content_header(name) ? *content->headers() : *response->headers(), name, value);
    response->set_content(std::move(content));
    return response;
}

Bytes read_file(const std::string& path) {
    std::string text = read_local_file(path, kMaxBodyBytes);
    return Bytes(text.begin(), text.end());
}

Transfer transfer_of(const RequestMessage& request, const std::string& protocols) {
    Transfer t;
    t.method = request.method()->text();
    t.address = request.address();
    // The transfer itself uses the full address; this second form lacks the user name and
    // password.
    t.shown_address = without_credentials(t.address);
    t.protocols = protocols;
    // 10,000 ticks make a millisecond. The division rounds down, so 25,000 ticks give 2 ms, and
    // 5,000 ticks would give 0 but are raised to 1.
    t.timeout_ms = std::max<std::int64_t>(1, request.timeout_ticks() / 10'000);
    t.max_body_bytes = kMaxBodyBytes;
    t.max_header_bytes = kMaxHeaderBytes;
    t.ca_file = trusted_authorities();
    t.pre_authenticate = request.pre_authenticate();
    t.addresses = &standard_addresses();
    auto take = [&](const HeaderCollection& headers) {
        for (const auto& field : headers.fields())
            if (!equal_ignoring_case(field->name(), "Content-Length")) // the transfer counts the body itself
                t.headers.emplace_back(field->name(), field->value());
    };
    // The request's own fields come first, then those of its content; Content-Length is dropped
    // from both.
    take(*request.headers());
    if (const auto& content = request.content()) {
        take(*content->headers());
        t.body = content->bytes();
        t.has_body = true;
    } else if (t.method == "POST" || t.method == "PUT" || t.method == "PATCH") {
        // These methods give the content a meaning, so they say that there is none: Content-Length: 0
        // (RFC 9110, section 8.6). Some servers refuse them without it.
        t.has_body = true;
    }
    return t;
}

} // namespace

void set_trusted_authorities(const std::string& ca_file) {
    trusted_authorities() = ca_file;
}

const TypeInfo& OperationContext::type() const {
    static const TypeInfo& type =
        TypeGraph::instance().define_class("Pexalo.Svg.Net.NetworkOperationContext", nullptr,
                                           {&api::pexalo_ti_884DB65F_INetworkOperationContext()});
    return type;
}

ProtocolMessageFilter::ProtocolMessageFilter(const std::vector<std::string>& protocols) {
    for (const std::string& protocol : protocols) {
        std::string scheme = lower(protocol);
        // "HTTPS:" is stored as "https". An entry that is empty or just ":" is kept as an empty
        // string, which match() never accepts.
        if (!scheme.empty() && scheme.back() == ':')
            scheme.pop_back();
        m_protocols.push_back(std::move(scheme));
    }
}

const TypeInfo& ProtocolMessageFilter::type() const {
    return api::pexalo_ti_6E5E7386_ProtocolMessageFilter();
}

std::u16string ProtocolMessageFilter::to_string() const {
    std::string text;
    // The separator is added only once there is text before it: http and https read "http:,
    // https:".
    for (const std::string& protocol : m_protocols)
        text += (text.empty() ? "" : ", ") + protocol + ":";
    return to_u16(text);
}

bool ProtocolMessageFilter::match(const OperationContext& context) const {
    if (!context.request())
        return false;
    // The stored protocols are in lower case and the scheme is compared exactly as scheme()
    // returns it.
    const std::string& scheme = context.request()->scheme();
    return !scheme.empty() && std::find(m_protocols.begin(), m_protocols.end(), scheme) != m_protocols.end();
}

MessageHandler::MessageHandler(const std::vector<std::string>& protocols)
    : m_filters(std::make_shared<FilterCollection>(generic::generic_types(kFilter).collection_class,
                                                   generic::Shape::List)) {
    // The protocol filter is an ordinary item of a resizable list, so filters added later narrow
    // what the handler takes.
    m_filters->resizable().push_back(std::make_shared<ProtocolMessageFilter>(protocols));
}

void MessageHandler::invoke(OperationContext& context) {
    // An operation that already has a response keeps it, so the first handler to answer wins.
    if (context.response() || !context.request())
        return;
    // All filters must agree. An item that is no MessageFilter counts as a refusal, while an empty
    // list lets every request through.
    for (const auto& item : m_filters->items()) {
        auto* filter = dynamic_cast<const MessageFilter*>(item.get());
        if (filter == nullptr || !filter->match(context))
            return;
    }
    context.set_response(handle(context.request()));
}

const TypeInfo& FileProtocolMessageHandler::type() const {
    return api::pexalo_ti_28661192_FileProtocolMessageHandler();
}

std::shared_ptr<ResponseMessage>
FileProtocolMessageHandler::handle(const std::shared_ptr<RequestMessage>& request) {
    const std::string& method = request->method()->text();
    if (method != "GET" && method != "HEAD")
        throw NotSupported("File addresses can only be read, not sent a " + method + " request.");
    // HEAD reads the file as well, so it fails in the same cases as GET; only then is the body
    // thrown away.
    Bytes bytes = read_file(file_path_of(request->address()));
    if (method == "HEAD")
        bytes.clear();
    return respond(request, 200, request->address(), std::move(bytes), {});
}

const TypeInfo& DataProtocolMessageHandler::type() const {
    static const TypeInfo& type =
        TypeGraph::instance().define_class("Pexalo.Svg.Net.MessageHandlers.DataProtocolMessageHandler",
                                           &api::pexalo_ti_F634D9DD_MessageHandler());
    return type;
}

std::shared_ptr<ResponseMessage>
DataProtocolMessageHandler::handle(const std::shared_ptr<RequestMessage>& request) {
    DataAddress data = parse_data_address(request->address());
    auto response = respond(request, 200, request->address(), std::move(data.body), {});
    // A media type that is not of the form type/subtype, such as "text", makes set_content_type
    // throw. The data is still delivered, under the fallback type.
    try {
        response->content()->headers()->set_content_type(data.mime_type);
    } catch (const FormatError&) {
        response->content()->headers()->set_content_type("text/plain;charset=US-ASCII");
    }
    return response;
}

const TypeInfo& HttpProtocolMessageHandler::type() const {
    return api::pexalo_ti_E6F9A26B_HttpProtocolMessageHandler();
}

std::shared_ptr<ResponseMessage>
HttpProtocolMessageHandler::handle(const std::shared_ptr<RequestMessage>& request) {
    // The protocol list given here is the one the engine receives for the whole transfer. An error
    // status is returned as a response; it is not thrown here.
    Received received = engine<NetEngine>("net").transfer(transfer_of(*request, "http,https"));
    return respond(request, int(received.status), received.address, std::move(received.body),
                   received.headers);
}

const TypeInfo& FtpProtocolMessageHandler::type() const {
    return api::pexalo_ti_1499D8FE_FtpProtocolMessageHandler();
}

std::shared_ptr<ResponseMessage>
FtpProtocolMessageHandler::handle(const std::shared_ptr<RequestMessage>& request) {
    if (request->method()->text() != "GET")
        throw NotSupported("FTP addresses can only be downloaded with GET.");
    Transfer t = transfer_of(*request, "ftp");
    // transfer_of has filled in the fields and body of an HTTP request. A download by FTP has no
    // place for them, so they are taken out again before the transfer.
    t.headers.clear();
    t.body.clear();
    t.has_body = false;
    t.max_redirects = 0;
    // A reply code of 226 is reported as status 200, while 550 is passed on unchanged. Received
    // header fields are not handed to the response.
    Received received = engine<NetEngine>("net").transfer(t);
    // An FTP reply code below 400 is a completed download.
    return respond(request, received.status < 400 ? 200 : int(received.status), received.address,
                   std::move(received.body), {});
}

MessageHandlerCollection::MessageHandlerCollection()
    : generic::TypedCollection<abi::generic::HandleForm>(api::pexalo_ti_9860C587_MessageHandlerCollection(),
                                                         generic::Shape::List) {}

std::shared_ptr<MessageHandlerCollection> MessageHandlerCollection::defaults() {
    auto handlers = std::make_shared<MessageHandlerCollection>();
    auto& items = handlers->resizable();
    // The four handlers filter on different schemes, so at most one of them takes a request and
    // their order matters only once filters or handlers are changed.
    items.push_back(std::make_shared<DataProtocolMessageHandler>());
    items.push_back(std::make_shared<FileProtocolMessageHandler>());
    items.push_back(std::make_shared<HttpProtocolMessageHandler>());
    items.push_back(std::make_shared<FtpProtocolMessageHandler>());
    return handlers;
}

} // namespace pexalo::standin::net
