// KnotterFile.cpp: reading `.knot` files.
//
// ReadKnotterFile (regular file, bounded size) → ParseKnotter → XmlReader::Next, element by
// element (declarations and comments skipped, DOCTYPE refused, names and attributes bounded,
// entities decoded) → KnotterBuilder: nodes into points, edges into lines of their kind.
#include "model/KnotterFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/Texts.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The XML reader
// ---------------------------------------------------------------------------------------------

struct XmlAttribute {
    // The value is held decoded and without its quotes: the character references in it have
    // already been replaced.
    std::string name, value;
};

struct XmlElement {
    std::string name;
    std::vector<XmlAttribute> attributes;
    bool closesItself = false;   // <name ... />
    int line = 1;                // where it starts

    // Returns null when the attribute is absent, which callers keep apart from an empty value. The
    // pointer leads into this element, so it is good only until the next call of Next overwrites
    // the element.
    const std::string* Find(const char* key) const {
        for (const XmlAttribute& a : attributes)
            if (a.name == key) return &a.value;
        return nullptr;
    }
};

// An element that closes itself gives Start and no End, so a caller that tracks nesting must look
// at closesItself. Refused comes with its text in XmlReader::refusal.
enum class XmlEvent { Start, End, Finished, Refused };

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Every byte from 0x80 up counts as a letter, so UTF-8 names pass without being decoded. The
// parameter is unsigned because a plain char may be negative there and would fail the comparison.
bool IsNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Writes one code point in one to four bytes, six bits in each continuation byte. For 0xe9 the
// second branch gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9. The caller has already excluded
// surrogates and values above 0x10ffff.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// Reads a document element by element. Text between elements is skipped (it may hold only the
// same entities as attribute values). Every refusal is final: `refusal` says why.
class XmlReader {
public:
    XmlReader(const uint8_t* bytes, size_t size)
        : p_(reinterpret_cast<const char*>(bytes)), end_(p_ + size) {
        // Steps over a UTF-8 byte order mark, which would otherwise be taken for text before the
        // root.
        if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf) p_ += 3;
    }

    // Loops over whatever yields no element and returns at the next tag, at the end or at a
    // refusal. The longer openings must be tested before "<!", since comments and CDATA sections
    // begin with it too and would be refused as a DOCTYPE.
    XmlEvent Next(XmlElement& element) {
        for (;;) {
            if (p_ >= end_) {
                // The end of the bytes is a proper end only when a root was seen and every element
                // is closed; an empty document is therefore refused.
                if (!open_.empty() || !sawRoot_) return Malformed();
                return XmlEvent::Finished;
            }
            if (*p_ != '<') {
                if (!SkipText()) return XmlEvent::Refused;
                continue;
            }
            if (StartsWith("<?")) {
                if (!SkipPast("?>")) return Malformed();
                continue;
            }
            if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return Malformed();
                continue;
            }
            if (StartsWith("<![CDATA[")) {
                // CDATA counts as text of an element, so it is refused while no element is open.
                if (open_.empty() || !SkipPast("]]>")) return Malformed();
                continue;
            }
            if (StartsWith("<!")) {
                // DOCTYPE (the only place entities are declared) and anything else of the kind.
                refusal = KnotterTexts::kDoctype;
                return XmlEvent::Refused;
            }
            if (StartsWith("</")) return EndTag(element);
            return StartTag(element);
        }
    }

    int Line() const { return line_; }
    int Depth() const { return int(open_.size()); }
    std::string refusal;

private:
    // Builds the refusal from the current line, so it must be called before the position moves
    // past the fault. It returns Refused so that callers can return its result directly.
    XmlEvent Malformed() {
        refusal = KnotterTexts::kMalformedStart + std::to_string(line_) + KnotterTexts::kMalformed;
        return XmlEvent::Refused;
    }

    // The remaining length is compared first, so memcmp does not read past the end of the bytes.
    bool StartsWith(const char* s) const {
        const size_t n = std::strlen(s);
        return size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    // Moves forward and counts the line ends passed, which keeps line_ right for refusals. The
    // caller guarantees that n bytes remain.
    void Advance(size_t n) {
        for (size_t k = 0; k < n; ++k)
            if (p_[k] == '\n') ++line_;
        p_ += n;
    }
    // Moves just behind the first occurrence of the marker. When there is none the position stays
    // put, so the refusal names the line where the unclosed construct begins.
    bool SkipPast(const char* marker) {
        const size_t n = std::strlen(marker);
        for (const char* q = p_; size_t(end_ - q) >= n; ++q)
            if (std::memcmp(q, marker, n) == 0) {
                Advance(size_t(q - p_) + n);
                return true;
            }
        return false;
    }
    void SkipSpaces() {
        while (p_ < end_ && IsSpace(*p_)) Advance(1);
    }
    bool SkipText() {
        while (p_ < end_ && *p_ != '<') {
            if (*p_ == '&') {
                // The decoded text is dropped, but decoding it still refuses a document with a bad
                // entity between its elements.
                std::string ignored;
                if (!Entity(ignored)) return false;
            } else {
                Advance(1);
            }
        }
        return true;
    }
    // Fails on an empty name, on a wrong first character or on a name over the limit; a name of
    // exactly kMostKnotterNameBytes bytes passes.
    bool Name(std::string& out) {
        out.clear();
        if (p_ >= end_ || !IsNameStart(static_cast<unsigned char>(*p_))) return false;
        while (p_ < end_ && IsNameChar(static_cast<unsigned char>(*p_))) {
            if (out.size() >= kMostKnotterNameBytes) return false;
            out += *p_;
            Advance(1);
        }
        return true;
    }
    // At '&': one predefined entity or character reference, appended decoded.
    bool Entity(std::string& out) {
        // The search for ';' stops 12 bytes after the '&', so a stray '&' does not scan the rest
        // of the document. The longest reference without leading zeros, such as "&#x10FFFF;",
        // fits.
        const char* semi = p_;
        while (semi < end_ && semi - p_ < 12 && *semi != ';') ++semi;
        if (semi >= end_ || *semi != ';') {
            Malformed();
            return false;
        }
        const std::string body(p_ + 1, semi);
        static const std::pair<const char*, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& [name, c] : kNamed)
            if (body == name) {
                out += c;
                done = true;
            }
        if (!done && body.size() >= 2 && body[0] == '#') {
            // "&#x41;" has the body "#x41": the digits start at index 2 and are read in base 16,
            // giving 65, "A". "&#65;" starts at index 1 in base 10 and gives the same.
            const bool hex = body[1] == 'x';
            const char* from = body.data() + (hex ? 2 : 1);
            const char* to = body.data() + body.size();
            uint32_t code = 0;
            const auto [at, error] = std::from_chars(from, to, code, hex ? 16 : 10);
            // All the digits must be used up and the value must be a code point that UTF-8 can
            // carry: not zero, not a surrogate, not above 0x10ffff. A number too large for 32 bits
            // comes back as an error.
            if (error == std::errc() && at == to && from != to && code != 0 && code <= 0x10ffff &&
                !(code >= 0xd800 && code <= 0xdfff)) {
                AppendUtf8(out, code);
                done = true;
            }
        }
        if (!done) {
            Malformed();
            return false;
        }
        Advance(size_t(semi - p_) + 1);
        return true;
    }

    // Reads the name, then attributes until '>' or "/>", and only then updates the nesting. The
    // element is reset first, so nothing of the previous one remains.
    XmlEvent StartTag(XmlElement& e) {
        e = XmlElement{};
        e.line = line_;
        Advance(1);
        if (!Name(e.name)) return Malformed();
        for (;;) {
            // Noted before the blanks are skipped, because an attribute needs a blank before it
            // while '>' and "/>" do not: a="1"b="2" is refused.
            const bool spaced = p_ < end_ && IsSpace(*p_);
            SkipSpaces();
            if (p_ >= end_) return Malformed();
            if (StartsWith("/>")) {
                Advance(2);
                e.closesItself = true;
                break;
            }
            if (*p_ == '>') {
                Advance(1);
                break;
            }
            if (!spaced || e.attributes.size() >= kMostKnotterAttributes) return Malformed();
            XmlAttribute a;
            if (!Name(a.name)) return Malformed();
            SkipSpaces();
            if (p_ >= end_ || *p_ != '=') return Malformed();
            Advance(1);
            SkipSpaces();
            if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) return Malformed();
            const char quote = *p_;
            Advance(1);
            while (p_ < end_ && *p_ != quote) {
                if (*p_ == '<') return Malformed();
                if (*p_ == '&') {
                    if (!Entity(a.value)) return XmlEvent::Refused;
                } else {
                    a.value += *p_;
                    Advance(1);
                }
                // Tested after each character or entity, so an overlong value is refused before it
                // can grow far beyond the limit.
                if (a.value.size() > kMostKnotterValueBytes) return Malformed();
            }
            if (p_ >= end_) return Malformed();
            Advance(1);
            // A repeated attribute name refuses the document; Find could otherwise return only the
            // first of the two.
            for (const XmlAttribute& other : e.attributes)
                if (other.name == a.name) return Malformed();
            e.attributes.push_back(std::move(a));
        }
        if (open_.empty()) {
            if (sawRoot_) return Malformed();   // a second root
            sawRoot_ = true;
        }
        // An element that closes itself is not pushed, since no end tag will come to pop it. The
        // depth limit thus counts only elements left open.
        if (!e.closesItself) {
            if (int(open_.size()) >= kMostKnotterDepth) return Malformed();
            open_.push_back(e.name);
        }
        return XmlEvent::Start;
    }

    XmlEvent EndTag(XmlElement& e) {
        e = XmlElement{};
        e.line = line_;
        Advance(2);
        if (!Name(e.name)) return Malformed();
        SkipSpaces();
        if (p_ >= end_ || *p_ != '>') return Malformed();
        Advance(1);
        // Elements must close in the reverse order of their opening. ParseKnotter relies on this
        // when it pops its own path on End without testing for an empty one.
        if (open_.empty() || open_.back() != e.name) return Malformed();
        open_.pop_back();
        return XmlEvent::End;
    }

    // Must stay declared before end_: members are initialised in declaration order, and end_ is
    // computed from p_.
    const char* p_;
    const char* end_;
    int line_ = 1;
    // Names of the elements still open, outermost first.
    std::vector<std::string> open_;
    bool sawRoot_ = false;
};

// ---------------------------------------------------------------------------------------------
// The drawing
// ---------------------------------------------------------------------------------------------

bool ParseCoordinate(const std::string* text, double& out) {
    if (!text) return false;
    const char* from = text->data();
    const char* to = from + text->size();
    while (from < to && IsSpace(*from)) ++from;
    while (to > from && IsSpace(to[-1])) --to;
    // from_chars does not take a leading plus sign, so it is stepped over here.
    if (from < to && *from == '+') ++from;
    const auto [at, error] = std::from_chars(from, to, out);
    // from_chars also reads "inf" and "nan"; isfinite turns them away.
    return error == std::errc() && at == to && from != to && std::isfinite(out) &&
           std::fabs(out) <= kLargestKnotterCoordinate;
}

LineKind KindOfEdge(const std::string* type) {
    if (!type) return LineKind::Crossing;
    if (*type == "inverted") return LineKind::ReversedCrossing;
    if (*type == "wall") return LineKind::Wall;
    if (*type == "hole") return LineKind::Passage;
    return LineKind::Crossing;   // "regular", and any type this reader does not know
}

std::string Numbered(const char* start, int line, const char* rest) {
    return start + std::to_string(line) + rest;
}

}  // namespace

// Compares the last five characters without regard to case, so "a.KNOT" passes.
bool IsKnotterPath(const std::string& path) {
    if (path.size() < 5) return false;
    std::string tail = path.substr(path.size() - 5);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".knot";
}

// Fills a local drawing and moves it to `out` only at the end, so a refusal leaves `out` as it
// was.
std::string ParseKnotter(const uint8_t* bytes, size_t size, KnotterDrawing& out) {
    using namespace KnotterTexts;
    if (size > kMostKnotterBytes) return kTooLarge;
    XmlReader xml(bytes, size);
    KnotterDrawing d;
    // Slot 0 is a zero record, so that records are numbered from 1 and a point's number is its
    // index in P.
    d.records.L.assign(1, LineRecord{});
    d.records.P.assign(1, PointRecord{});
    std::unordered_map<std::string, int32_t> ids;
    // Holds the pairs of points already joined, smaller number in the high 32 bits. An edge from 7
    // to 3 gives the same key as one from 3 to 7.
    std::unordered_set<uint64_t> pairs;
    std::vector<std::string> path;   // the names of the open elements
    XmlElement e;
    for (;;) {
        const XmlEvent event = xml.Next(e);
        if (event == XmlEvent::Refused) return xml.refusal;
        if (event == XmlEvent::Finished) break;
        if (event == XmlEvent::End) {
            path.pop_back();
            continue;
        }
        // The number of elements around this one: 0 for the root, 3 for a node in knot, graph,
        // nodes. It is taken before the element itself is pushed.
        const size_t depth = path.size();
        if (depth == 0 && e.name != "knot") return kNotAKnot;
        const bool node = depth == 3 && e.name == "node" && path[1] == "graph" && path[2] == "nodes";
        const bool edge = depth == 3 && e.name == "edge" && path[1] == "graph" && path[2] == "edges";
        const bool frame = depth == 0 || (depth == 1 && e.name == "graph") ||
                           (depth == 2 && path[1] == "graph" && (e.name == "nodes" || e.name == "edges"));
        if (node) {
            if (d.records.pointCount >= kTableCapacity) return kTooManyNodes;
            const std::string* id = e.Find("id");
            double x = 0, y = 0;
            // The id is tested first because the rest dereferences it. A repeated id is refused,
            // since edges could not tell the two nodes apart.
            if (!id || ids.count(*id) || !ParseCoordinate(e.Find("x"), x) ||
                !ParseCoordinate(e.Find("y"), y))
                return Numbered(kBadNodeStart, e.line, kBadNode);
            PointRecord p{};
            p.x = x;
            p.y = y;
            d.records.P.push_back(p);
            // The count is raised before it is stored, so the first node gets number 1, the slot
            // its record was just pushed into.
            ids.emplace(*id, ++d.records.pointCount);
        } else if (edge) {
            const std::string* v1 = e.Find("v1");
            const std::string* v2 = e.Find("v2");
            // Ends are looked up at once, so a node must stand before the edges that name it;
            // otherwise the edge is refused.
            const auto a = v1 ? ids.find(*v1) : ids.end();
            const auto b = v2 ? ids.find(*v2) : ids.end();
            if (a == ids.end() || b == ids.end()) return Numbered(kBadEdgeStart, e.line, kBadEdge);
            const int32_t s = std::min(a->second, b->second), t = std::max(a->second, b->second);
            if (s == t || !pairs.insert(uint64_t(uint32_t(s)) << 32 | uint32_t(t)).second) {
                ++d.skippedEdges;   // our tables hold no such line
            } else {
                // Tested only for an edge that is kept, so skipped ones do not use up the
                // capacity.
                if (d.records.lineCount >= kTableCapacity) return kTooManyEdges;
                LineRecord l{};
                // The line keeps the file's direction; the sorted numbers s and t serve only to
                // detect duplicates.
                l.startPoint = a->second;
                l.endPoint = b->second;
                const std::string* type = e.Find("style");
                // "style" wins over "type", which is read only when "style" is absent. With
                // neither, the edge is a plain crossing.
                SetLineKind(l, KindOfEdge(type ? type : e.Find("type")));
                d.records.L.push_back(l);
                ++d.records.lineCount;
            }
        } else if (!frame) {
            d.skippedStyle = true;
        }
        // Keeps path in step with the reader's open elements: what gets no End event must not be
        // pushed.
        if (!e.closesItself) path.push_back(e.name);
        // What lies inside a node, an edge or a skipped element is not drawing.
    }
    out = std::move(d);
    return "";
}

std::string ReadKnotterFile(const std::string& path, KnotterDrawing& out) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return ModelTexts::kCannotRead;
    if (!fs::is_regular_file(status)) return ModelTexts::kNotARegularFile;
    const uintmax_t size = fs::file_size(path, error);
    if (error) return ModelTexts::kCannotRead;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMostKnotterBytes) return KnotterTexts::kTooLarge;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) return ModelTexts::kCannotRead;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return ModelTexts::kCannotRead;
    // A file that grew since its size was taken is read no further than that size.
    return ParseKnotter(bytes.data(), bytes.size(), out);
}
