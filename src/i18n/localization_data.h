// Label sheets of Localization: one row and the sheet record ("Json/LocalizationData<n>").
//
//   LocalizationData        a row: Key and its En, Zh and Es texts; Clone() copies it
//   LocalizationDataJson    { "Data": [ rows ] } (DataJsonBase: AddData, Clone, FromJson)
#pragma once

#include <string>

#include "core/json_fields.h"
#include "core/read_json.h"

struct LocalizationData {
  std::string Key;  // label key
  std::string En;   // English text
  std::string Zh;   // Chinese text
  std::string Es;   // Spanish text

  LocalizationData Clone() const { return *this; }

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("Key", self.Key);
    field("En", self.En);
    field("Zh", self.Zh);
    field("Es", self.Es);
  }
  void FromJson(const nlohmann::json& obj) { TovarGames::Config::JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return TovarGames::Config::JsonFields::WriteRecord(*this); }
};

class LocalizationDataJson : public DataJsonBase<LocalizationData, LocalizationDataJson> {};
