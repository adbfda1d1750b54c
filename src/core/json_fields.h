// JsonFields: typed records read from and written to JSON objects.
//
// A record lists its fields once, for reading and writing alike:
//   struct Row {
//     int count = 3;
//     template <class Self, class F> static void Fields(Self& self, F&& field) {
//       field("count", self.count);
//     }
//     void FromJson(const nlohmann::json& j) { JsonFields::ReadRecord(j, *this); }
//     nlohmann::json ToJson() const { return JsonFields::WriteRecord(*this); }
//   };
//
//   JsonFields::Read(obj, key, field)      field = obj[key] when present and of the field's type;
//                                          absent or null keeps the field; a mismatch keeps it
//                                          and logs a warning naming the key
//   JsonFields::Write(obj, key, field)     obj[key] = field (std::nullopt and null json are left out)
//   JsonFields::ReadRecord(obj, record)    Read for every field the record lists; unknown keys
//                                          of obj are ignored; a non-object obj changes nothing
//   JsonFields::WriteRecord(record)        a JSON object of every field
// Field types: bool, integers, floating point, std::string, nlohmann::json (any value, kept as
// it is), std::vector<V>, std::optional<V>, std::map<std::string, V>, and records (types with
// FromJson/ToJson). An integer field accepts a number with no fraction that fits; a floating
// field accepts any number within its range; a list or map with one wrong element is rejected whole.
// An nlohmann::json field is a copy of the value, and copying and writing a tree recurse once
// per level: trees from outside are read by engine::ParseBoundedJson (at most kJsonMaxDepth
// levels), never by nlohmann::json::parse, so such a field is always safe to copy and dump.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace TovarGames::Config::JsonFields {

namespace detail {

template <class V>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};

template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

template <class V>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class V>
concept Record = requires(V& v, const V& cv, const nlohmann::json& j) {
  v.FromJson(j);
  { cv.ToJson() } -> std::convertible_to<nlohmann::json>;
};

template <class V>
std::string TypeName() {
  if constexpr (std::is_same_v<V, bool>) {
    return "bool";
  } else if constexpr (std::is_integral_v<V>) {
    return "integer";
  } else if constexpr (std::is_floating_point_v<V>) {
    return "number";
  } else if constexpr (std::is_same_v<V, std::string>) {
    return "string";
  } else if constexpr (IsVector<V>::value) {
    return "array of " + TypeName<typename V::value_type>();
  } else if constexpr (IsStringMap<V>::value) {
    return "object of " + TypeName<typename V::mapped_type>();
  } else if constexpr (IsOptional<V>::value) {
    return TypeName<typename V::value_type>();
  } else {
    return "object";
  }
}

// Converts j into out; false (out untouched) when j is not of V's type.
template <class V>
bool Convert(const nlohmann::json& j, V& out) {
  if constexpr (std::is_same_v<V, nlohmann::json>) {
    out = j;
    return true;
  } else if constexpr (std::is_same_v<V, bool>) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<V>) {
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) return false;
      out = static_cast<V>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const auto i = j.get<std::int64_t>();
      if constexpr (std::is_signed_v<V>) {
        if (i < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
            i > static_cast<std::int64_t>(std::numeric_limits<V>::max()))
          return false;
      } else {
        if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
          return false;
      }
      out = static_cast<V>(i);
      return true;
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (!std::isfinite(d) || std::trunc(d) != d) return false;
      if (d < static_cast<double>(std::numeric_limits<V>::min()) ||
          d > static_cast<double>(std::numeric_limits<V>::max()))
        return false;
      out = static_cast<V>(d);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!j.is_number()) return false;
    // A number beyond the field's range cannot be converted (undefined behaviour for float).
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max())) return false;
    out = static_cast<V>(d);
    return true;
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  } else if constexpr (IsOptional<V>::value) {
    typename V::value_type value{};
    if (!Convert(j, value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<V>::value) {
    if (!j.is_array()) return false;
    V list;
    list.reserve(j.size());
    for (const auto& element : j) {
      typename V::value_type value{};
      if (!Convert(element, value)) return false;
      list.push_back(std::move(value));
    }
    out = std::move(list);
    return true;
  } else if constexpr (IsStringMap<V>::value) {
    if (!j.is_object()) return false;
    V map;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename V::mapped_type value{};
      if (!Convert(it.value(), value)) return false;
      map.emplace(it.key(), std::move(value));
    }
    out = std::move(map);
    return true;
  } else {
    static_assert(Record<V>, "JsonFields: unsupported field type");
    if (!j.is_object()) return false;
    V value{};
    value.FromJson(j);
    out = std::move(value);
    return true;
  }
}

template <class V>
nlohmann::json ToJson(const V& value) {
  if constexpr (std::is_same_v<V, nlohmann::json>) {
    return value;
  } else if constexpr (IsOptional<V>::value) {
    return value ? ToJson(*value) : nlohmann::json();
  } else if constexpr (IsVector<V>::value) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& element : value) list.push_back(ToJson(element));
    return list;
  } else if constexpr (IsStringMap<V>::value) {
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [key, element] : value) map[key] = ToJson(element);
    return map;
  } else if constexpr (Record<V>) {
    return value.ToJson();
  } else {
    return nlohmann::json(value);
  }
}

}  // namespace detail

template <class V>
void Read(const nlohmann::json& obj, std::string_view key, V& field) {
  if (!obj.is_object()) return;
  const auto it = obj.find(key);
  if (it == obj.end()) return;
  if (it->is_null()) {
    if constexpr (detail::IsOptional<V>::value || std::is_same_v<V, nlohmann::json>) field = V{};
    return;
  }
  if (!detail::Convert(*it, field))
    engine::Log::Warning("JSON key \"" + std::string(key) + "\": expected " + detail::TypeName<V>() + ", got " +
                         it->type_name() + "; the default is kept");
}

template <class V>
void Write(nlohmann::json& obj, std::string_view key, const V& field) {
  if constexpr (detail::IsOptional<V>::value) {
    if (!field) return;
  } else if constexpr (std::is_same_v<V, nlohmann::json>) {
    if (field.is_null()) return;
  }
  obj[std::string(key)] = detail::ToJson(field);
}

template <class R>
void ReadRecord(const nlohmann::json& obj, R& record) {
  if (!obj.is_object()) return;
  R::Fields(record, [&obj](std::string_view key, auto& field) { Read(obj, key, field); });
}

template <class R>
nlohmann::json WriteRecord(const R& record) {
  nlohmann::json obj = nlohmann::json::object();
  R::Fields(record, [&obj](std::string_view key, const auto& field) { Write(obj, key, field); });
  return obj;
}

}  // namespace TovarGames::Config::JsonFields
