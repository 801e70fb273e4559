/*
 * Turns JSON text into an nlohmann value by one of two routes chosen at compile time. With
 * simdjson, Parse reads the text into a document that lives in the parser held by `_fast`, and
 * Build copies it recursively into a value that no longer depends on it. Without simdjson,
 * nlohmann parses the text directly and Fast is empty.
 */
#include "engine/storage/JsonParser.h"

#include <nlohmann/json.hpp>

#ifdef LANEWAY_HAS_SIMDJSON
#include <simdjson.h>
#endif

namespace engine {

#ifdef LANEWAY_HAS_SIMDJSON

namespace {

// The same value nlohmann-json's own parser gives: objects keep the last of a repeated key, and
// whole numbers that are not negative are unsigned.
nlohmann::json Build(simdjson::dom::element e) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
        case Type::ARRAY: {
            nlohmann::json a = nlohmann::json::array();
            auto& items = a.get_ref<nlohmann::json::array_t&>();
            simdjson::dom::array array;
            if (e.get_array().get(array) != simdjson::SUCCESS) break;
            items.reserve(array.size());
            for (simdjson::dom::element item : array) items.push_back(Build(item));
            return a;
        }
        case Type::OBJECT: {
            nlohmann::json o = nlohmann::json::object();
            auto& fields = o.get_ref<nlohmann::json::object_t&>();
            simdjson::dom::object object;
            if (e.get_object().get(object) != simdjson::SUCCESS) break;
            // Assigning, not just inserting, is what lets the last one win: {"a":1,"a":2} gives 2.
            for (simdjson::dom::key_value_pair field : object)
                fields.insert_or_assign(std::string(field.key), Build(field.value));
            return o;
        }
        case Type::INT64: {
            const std::int64_t n = e.get_int64().value_unsafe();
            // simdjson reports a whole number as INT64 whenever it fits, so 5 arrives here and
            // leaves unsigned, while -5 stays signed.
            if (n >= 0) return nlohmann::json(static_cast<std::uint64_t>(n));
            return nlohmann::json(n);
        }
        case Type::UINT64: return nlohmann::json(e.get_uint64().value_unsafe());
        case Type::DOUBLE: return nlohmann::json(e.get_double().value_unsafe());
        case Type::STRING: return nlohmann::json(std::string(e.get_string().value_unsafe()));
        case Type::BOOL: return nlohmann::json(e.get_bool().value_unsafe());
        case Type::NULL_VALUE: break;
    }
    return nlohmann::json(nullptr);
}

}  // namespace

struct JsonParser::Fast {
    simdjson::dom::parser parser;
};

JsonParser::JsonParser() : _fast(std::make_unique<Fast>()) {}

nlohmann::json JsonParser::Parse(const std::string& text) {
    simdjson::dom::element root;
    // Build has to finish before the next parse, which reuses the buffers that `root` points into.
    if (_fast->parser.parse(text).get(root) == simdjson::SUCCESS) return Build(root);
    return nlohmann::json::parse(text);
}

#else

struct JsonParser::Fast {};

JsonParser::JsonParser() = default;

nlohmann::json JsonParser::Parse(const std::string& text) { return nlohmann::json::parse(text); }

#endif

// Defined here because unique_ptr can only delete a Fast whose full type is known.
JsonParser::~JsonParser() = default;

}  // namespace engine
