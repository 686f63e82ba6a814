#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/text.h"
#include "settings/codec.h"
#include "settings/fields.h"
#include "base/utf8_path.h"

namespace reelwarden::settings::settings_json {
namespace {

enum class FloatForm {
    shortest,  // the shortest decimal that reads back as the same float: 123.4, 160.0
    widened,   // the float as a double, as a value tree holds it: 123.4000015258789
};

// Builds the JSON of a record with Json's key order; the first path that is not UTF-8 fails it all.
template <class Json>
class Writer {
public:
    explicit Writer(FloatForm floats) : floats_(floats) {}

    template <class T>
    Json write(const T& value) {
        if constexpr (std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T, std::uint8_t> ||
                      std::same_as<T, std::uint32_t>) {
            return Json(value);
        } else if constexpr (std::same_as<T, StoredPath>) {
            const std::optional<std::string> text = base::exact_utf8_path(value);
            if (!text || !base::text::is_valid_utf8(*text)) {
                if (!error_)
                    error_ = fmt::format("path is not valid Unicode: {}",
                                         base::text::to_display(base::utf8_path(value)));
                return nullptr;
            }
            return Json(*text);
        } else if constexpr (std::same_as<T, std::optional<float>>) {
            if (!value || !std::isfinite(*value)) return nullptr;
            if (floats_ == FloatForm::widened) return Json(static_cast<double>(*value));
            // The decimal string of the float is short; as a double it prints back the same digits.
            return Json(std::strtod(fmt::format("{}", *value).c_str(), nullptr));
        } else if constexpr (IsOptional<T>::value) {
            if (!value) return nullptr;
            return write(*value);
        } else if constexpr (IsVector<T>::value || std::same_as<T, TextRows> ||
                             std::same_as<T, std::set<std::string>>) {
            Json array = Json::array();
            for (const auto& element : value) array.push_back(write(element));
            return array;
        } else if constexpr (IsTextMap<T>::value) {
            Json object = Json::object();
            for (const auto& [key, element] : value) object[key] = write(element);
            return object;
        } else if constexpr (IsEnum<T>) {
            return Json(std::string(variant_name(value)));
        } else {
            static_assert(IsRecord<T>, "no JSON form for this type");
            Json object = Json::object();
            Put put{*this, object};
            Record<T>::fields(put, value);
            return object;
        }
    }

    const std::optional<std::string>& error() const { return error_; }

private:
    // Putting a field replaces whatever the object held under its key.
    struct Put {
        Writer& writer;
        Json& object;
        template <class T>
        void operator()(std::string_view key, const T& field) {
            object[std::string(key)] = writer.write(field);
        }
        template <class T>
        void legacy(std::string_view, const T&) {}  // read from older files, never written
    };

    FloatForm floats_;
    std::optional<std::string> error_;
};

template <class Json>
std::expected<Json, std::string> write_with(const Settings& settings, FloatForm floats) {
    Writer<Json> writer(floats);
    Json result = writer.write(settings);
    if (writer.error()) return std::unexpected(*writer.error());
    return result;
}

}  // namespace

std::expected<nlohmann::ordered_json, std::string> write_document(const Settings& settings) {
    return write_with<nlohmann::ordered_json>(settings, FloatForm::shortest);
}

std::expected<nlohmann::json, std::string> write_tree(const Settings& settings) {
    return write_with<nlohmann::json>(settings, FloatForm::widened);
}

}  // namespace reelwarden::settings::settings_json
