// Packaged JSON data tables.
//
//   ReadJson::GetT<T>(name)         the resource "Json/" + name read into a T (T::FromJson);
//                                   nullopt when it is missing or not JSON (logged)
//   ReadJson::GetAt<T>(path)        the same for any resource path
//   DataJsonBase<T, Self>           a table record: Data, the rows (none until set or added)
//     AddData(row)                  appends row, creating the list on first use
//     Clone()                       a Self whose rows are each row's Clone(); nullopt when Data
//                                   is missing or empty
//     FromJson(obj) / ToJson()      the key "Data"
//   A concrete table: class ColorDataJson : public DataJsonBase<ColorData, ColorDataJson> {};
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json_fields.h"
#include "engine/resources/resources.h"

class ReadJson {
 public:
  template <class T>
  static std::optional<T> GetT(const std::string& name) {
    return GetAt<T>("Json/" + name);
  }

  template <class T>
  static std::optional<T> GetAt(const std::string& path) {
    if (!engine::Resources::Exists(path)) return std::nullopt;
    std::optional<nlohmann::json> json = engine::Resources::LoadJson(path);
    if (!json) return std::nullopt;
    T value{};
    value.FromJson(*json);
    return value;
  }
};

template <class T, class Self>
class DataJsonBase {
 public:
  std::optional<std::vector<T>> Data;

  void AddData(const T& row) {
    if (!Data) Data.emplace();
    Data->push_back(row);
  }

  std::optional<Self> Clone() const {
    if (!Data || Data->empty()) return std::nullopt;
    Self copy{};
    copy.Data.emplace();
    copy.Data->reserve(Data->size());
    for (const T& row : *Data) copy.Data->push_back(row.Clone());
    return copy;
  }

  template <class S, class F>
  static void Fields(S& self, F&& field) {
    field("Data", self.Data);
  }
  void FromJson(const nlohmann::json& obj) { TovarGames::Config::JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return TovarGames::Config::JsonFields::WriteRecord(*this); }
};
