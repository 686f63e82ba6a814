#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "settings/codec.h"
#include "settings/fields.h"
#include "base/stored_text.h"
#include "base/utf8_path.h"

namespace reelwarden::settings::settings_json {
namespace {

enum class FloatForm {
    shortest,  // the shortest decimal that reads back as the same float: 123.4, 160.0
    widened,   // the float as a double, as a value tree holds it: 123.4000015258789
};

// Builds the JSON of a record with Json's key order. A path is stored by its bytes (base/stored_text.h).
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
            // On Windows a name with a lone surrogate has no exact bytes; it is kept as its nearest text.
            const std::optional<std::string> bytes = base::exact_utf8_path(value);
            return Json(base::stored_text(bytes ? *bytes : base::utf8_path(value)));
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
};

template <class Json>
Json write_with(const Settings& settings, FloatForm floats) {
    return Writer<Json>(floats).write(settings);
}

}  // namespace

nlohmann::ordered_json write_document(const Settings& settings) {
    return write_with<nlohmann::ordered_json>(settings, FloatForm::shortest);
}

nlohmann::json write_tree(const Settings& settings) { return write_with<nlohmann::json>(settings, FloatForm::widened); }

}  // namespace reelwarden::settings::settings_json
