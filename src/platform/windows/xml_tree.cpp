#include "platform/xml_tree.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <algorithm>
#include <string_view>
#include <tuple>

#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

// XmlLite has no import library in mingw-w64: its reader comes from the DLL itself.
using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

CreateReader create_reader() {
    static const auto create = [] {
        HMODULE library = LoadLibraryW(L"xmllite.dll");
        return library
                   ? reinterpret_cast<CreateReader>(reinterpret_cast<void*>(GetProcAddress(library, "CreateXmlReader")))
                   : nullptr;
    }();
    return create;
}

// The reader's places (a line and a position in it, both from 1, the position in UTF-16 units) as offsets
// of the UTF-8 bytes read. The reader reports them in document order, so the walk goes forward.
class ByteOffsets {
public:
    explicit ByteOffsets(std::string_view bytes) : bytes_(bytes) {
        if (bytes_.starts_with("\xEF\xBB\xBF")) line_start_ = at_ = 3;  // a byte-order mark takes no place
    }

    std::optional<std::size_t> at(UINT line, UINT position) {
        if (line < line_ || position == 0) return std::nullopt;
        for (; line_ < line; ++line_) {
            while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
            if (at_ == bytes_.size()) return std::nullopt;
            at_ += bytes_.substr(at_).starts_with("\r\n") ? 2 : 1;  // one line break, as XML counts it
            line_start_ = at_;
            column_ = 1;
        }
        if (position < column_) at_ = line_start_, column_ = 1;
        while (column_ < position) {
            if (at_ >= bytes_.size() || bytes_[at_] == '\n' || bytes_[at_] == '\r') return std::nullopt;
            const auto lead = static_cast<unsigned char>(bytes_[at_]);
            const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            at_ += length;
            column_ += length == 4 ? 2 : 1;  // beyond the BMP, a surrogate pair
        }
        return at_;
    }

private:
    std::string_view bytes_;
    UINT line_ = 1, column_ = 1;
    std::size_t line_start_ = 0, at_ = 0;
};

// The "</" of the end tag `name` the reader places at `place`: XmlLite gives an end tag's name as its place,
// but a place on its "<" or "/" is taken too.
std::optional<std::size_t> end_tag_near(std::string_view bytes, std::optional<std::size_t> place,
                                        const std::string& name) {
    if (!place) return std::nullopt;
    const std::string tag = "</" + name;
    for (const std::size_t back : {2, 0, 1}) {
        if (*place < back) continue;
        const std::size_t start = *place - back;
        const std::string_view rest = bytes.substr(std::min(start, bytes.size()));
        if (rest.starts_with(tag) && rest.size() > tag.size() &&
            std::string_view(" \t\r\n>").find(rest[tag.size()]) != std::string_view::npos)
            return start;
    }
    return std::nullopt;
}

template <typename T>
struct Released {
    T* pointer = nullptr;
    ~Released() {
        if (pointer) pointer->Release();
    }
};

}  // namespace

std::optional<XmlElement> parse_xml(std::string_view bytes) {
    const CreateReader create = create_reader();
    if (!create) return std::nullopt;
    Released<IStream> stream{
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()))};
    Released<IXmlReader> reader;
    if (!stream.pointer || FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader.pointer), nullptr)) ||
        FAILED(reader.pointer->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
        FAILED(reader.pointer->SetInput(stream.pointer)))
        return std::nullopt;

    ByteOffsets offsets(bytes);
    std::vector<XmlElement> open;  // the elements not yet ended, the root first
    std::optional<XmlElement> root;
    const auto end_element = [&] {
        XmlElement done = std::move(open.back());
        open.pop_back();
        if (open.empty())
            root = std::move(done);
        else
            open.back().children.push_back(std::move(done));
    };
    XmlNodeType type{};
    HRESULT read;
    std::tuple<XmlNodeType, UINT, UINT> last{};
    while ((read = reader.pointer->Read(&type)) == S_OK) {
        const wchar_t* value = nullptr;
        UINT length = 0;
        // Wine's reader, at the end of a document left open, hands the same node for ever.
        UINT line = 0, position = 0;
        reader.pointer->GetLineNumber(&line);
        reader.pointer->GetLinePosition(&position);
        if (std::tuple(type, line, position) == last) return std::nullopt;
        last = {type, line, position};
        switch (type) {
            case XmlNodeType_Element: {
                if (root) return std::nullopt;  // a second root
                if (FAILED(reader.pointer->GetLocalName(&value, &length))) return std::nullopt;
                XmlElement element{.name = win32::utf8(std::wstring_view(value, length)), .text = {}};
                const bool empty = reader.pointer->IsEmptyElement();  // asked before the attributes are visited
                for (HRESULT at = reader.pointer->MoveToFirstAttribute(); at == S_OK;
                     at = reader.pointer->MoveToNextAttribute()) {
                    const wchar_t* prefix = nullptr;
                    UINT prefix_length = 0;
                    if (FAILED(reader.pointer->GetPrefix(&prefix, &prefix_length)) ||
                        FAILED(reader.pointer->GetLocalName(&value, &length)))
                        return std::nullopt;
                    const std::wstring_view local(value, length);
                    if (std::wstring_view(prefix, prefix_length) == L"xmlns" ||
                        (prefix_length == 0 && local == L"xmlns"))
                        continue;  // a namespace declaration
                    std::string name = win32::utf8(local);
                    if (FAILED(reader.pointer->GetValue(&value, &length))) return std::nullopt;
                    for (const XmlAttribute& earlier : element.attributes)
                        if (earlier.name == name) return std::nullopt;  // XmlLite lets a repeated one pass
                    element.attributes.push_back({std::move(name), win32::utf8(std::wstring_view(value, length))});
                }
                if (FAILED(reader.pointer->MoveToElement())) return std::nullopt;
                open.push_back(std::move(element));
                if (empty) end_element();
                break;
            }
            case XmlNodeType_EndElement: {
                if (open.empty()) return std::nullopt;
                if (SUCCEEDED(reader.pointer->GetQualifiedName(&value, &length)))
                    open.back().end_tag = end_tag_near(bytes, offsets.at(line, position),
                                                       win32::utf8(std::wstring_view(value, length)));
                end_element();
                break;
            }
            case XmlNodeType_Text:
            case XmlNodeType_CDATA:
            case XmlNodeType_Whitespace:
                if (FAILED(reader.pointer->GetValue(&value, &length))) return std::nullopt;
                if (!open.empty()) open.back().text += win32::utf8(std::wstring_view(value, length));
                break;
            default: break;
        }
    }
    if (read != S_FALSE || !open.empty()) return std::nullopt;  // S_FALSE: the end of a well-formed document
    return root;
}

}  // namespace reelwarden::platform
