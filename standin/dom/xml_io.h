// Documents from and to markup: parsing through the XML engine, serialising the tree as it now stands,
// and loading and saving files.
#pragma once

#include "standin/dom/document.h"

#include <memory>
#include <string>
#include <string_view>

namespace pexalo::standin::interop {
class Stream;
}

namespace pexalo::standin::dom {

// Parses a document (gzip-compressed content is recognised by its header). Malformed markup raises
// XmlException "<what> (line N)". No external entity or DTD is ever loaded.
std::shared_ptr<Document> parse_document(std::string_view bytes, const std::string& base_uri,
                                         const TypeInfo& document_type);
std::shared_ptr<Document> parse_document(std::string_view bytes, const std::string& base_uri);
// Parses markup that is text already (a Python str, as UTF-8): the encoding its declaration names, if any,
// is ignored.
std::shared_ptr<Document> parse_text(std::string_view utf8, const std::string& base_uri);
// Reads `bytes` as parse_document() (or, for text, parse_text()) does, keeping nothing: raises what that
// parse raises for the markup, the same error where it passes a limit (nesting, the length of a text or
// value, what entities and compressed content expand to).
void read_through(std::string_view bytes, bool utf8_text);
// Parses `markup` as the children of `context` would be (namespaces in scope at `context` apply) and
// returns them in a fragment of `context`'s document.
std::shared_ptr<DocumentFragment> parse_fragment(std::string_view markup, const Element& context);

// Parses what a stream holds from where it stands, reading it as the parse goes (to its end, whatever the
// markup, so that the stream ends where it would have after a read of it whole). ArgumentNullException for
// a null stream and ArgumentException for one that can't be read, both naming `content`; the stream's own
// failures are raised before any error of the markup.
std::shared_ptr<Document> parse_stream(const std::shared_ptr<interop::Stream>& stream,
                                       const std::string& base_uri);

// Reads a file whole; FileNotFoundException names the path.
std::string read_file(const std::string& path);
std::shared_ptr<Document> load_document(const std::string& path);
// Fetches an address that is not a local file, setting `final_url` to where the content came from (after
// redirects). Defined by the network area.
std::string fetch_address(const std::string& address, std::string& final_url);

// The markup of a node and its subtree, UTF-8, with the namespace declarations it needs. A document gets
// its XML declaration when `declaration` is set. `expand_entities` writes what every entity reference holds
// in its place, so that the markup shows edits made inside one.
std::string serialize(const Node& node, bool declaration = false, bool expand_entities = false);
// The markup of the children only.
std::string serialize_children(const Node& node);

std::string gzip(std::string_view bytes);
// Saves the document as SVG, or gzip-compressed SVG when `compressed`. A failed save leaves an existing file
// as it was.
void save_document(const Document& document, const std::string& path, bool compressed);

} // namespace pexalo::standin::dom
