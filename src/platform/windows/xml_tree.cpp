#include "platform/xml_tree.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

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
    while ((read = reader.pointer->Read(&type)) == S_OK) {
        const wchar_t* value = nullptr;
        UINT length = 0;
        switch (type) {
            case XmlNodeType_Element: {
                if (root) return std::nullopt;  // a second root
                if (FAILED(reader.pointer->GetLocalName(&value, &length))) return std::nullopt;
                open.push_back(XmlElement{.name = win32::utf8(std::wstring_view(value, length)), .text = {}});
                if (reader.pointer->IsEmptyElement()) end_element();
                break;
            }
            case XmlNodeType_EndElement:
                if (open.empty()) return std::nullopt;
                end_element();
                break;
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
