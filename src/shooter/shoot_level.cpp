/*
 * Turns the JSON level table into ShootLevel rows. FromJson drops the previous result, then hands
 * each entry of the array to ParseShootLevel, which reads field by field through ReadField. A good
 * row is added to Data, while a bad one leaves its index and reason in Errors and the loop goes
 * on. Weights later offers a row's weights in the form DrawNextValue takes.
 */
#include "shooter/shoot_level.h"

#include <limits>
#include <type_traits>
#include <utility>

namespace {

// Reads key into field when present; a value of the wrong kind is an error.
template <class T>
bool ReadField(const nlohmann::json& json, const char* key, T& field, std::string& error) {
  auto it = json.find(key);
  // Absent and null both count as success and leave the field at its default.
  if (it == json.end() || it->is_null()) return true;
  bool ok = false;
  if constexpr (std::is_same_v<T, std::string>) {
    ok = it->is_string();
  } else if constexpr (std::is_integral_v<T>) {
    // Whole numbers within the field's range; a float is truncated like the engine's reader does.
    double value = it->is_number() ? it->get<double>() : 0.0;
    // The range is checked before the conversion below, because converting an out-of-range float
    // to an integer is undefined in C++. 3.9 passes and becomes 3; a JSON true is not a number and
    // fails.
    ok = it->is_number() && value >= static_cast<double>(std::numeric_limits<T>::min()) &&
         value <= static_cast<double>(std::numeric_limits<T>::max());
  } else {
    ok = it->is_number();
  }
  if (!ok) {
    error = std::string("field ") + key + " has the wrong type: " + it->dump();
    return false;
  }
  field = it->get<T>();
  return true;
}

}  // namespace

// Zero weights are listed too; DrawNextValue can never pick them.
std::vector<ValuePer> ShootLevel::Weights() const {
  return {{2, N2},       {4, N4},       {8, N8},       {16, N16},     {32, N32},
          {64, N64},     {128, N128},   {256, N256},   {512, N512},   {1024, N1024},
          {2048, N2048}, {4096, N4096}, {8192, N8192}};
}

bool ParseShootLevel(const nlohmann::json& json, ShootLevel& row, std::string& error) {
  if (!json.is_object()) {
    error = "row is not an object: " + json.dump();
    return false;
  }
  // Fields are read into a local row, so the caller's row stays untouched when a later field
  // fails.
  ShootLevel parsed;
  int mission = 0;
  // The chain stops at the first failing field, so error describes that one.
  bool ok = ReadField(json, "Level", parsed.Level, error) && ReadField(json, "Speedlevel", parsed.Speedlevel, error) &&
            ReadField(json, "N2", parsed.N2, error) && ReadField(json, "N4", parsed.N4, error) &&
            ReadField(json, "N8", parsed.N8, error) && ReadField(json, "N16", parsed.N16, error) &&
            ReadField(json, "N32", parsed.N32, error) && ReadField(json, "N64", parsed.N64, error) &&
            ReadField(json, "N128", parsed.N128, error) && ReadField(json, "N256", parsed.N256, error) &&
            ReadField(json, "N512", parsed.N512, error) && ReadField(json, "N1024", parsed.N1024, error) &&
            ReadField(json, "N2048", parsed.N2048, error) && ReadField(json, "N4096", parsed.N4096, error) &&
            ReadField(json, "N8192", parsed.N8192, error) && ReadField(json, "Picture", parsed.Picture, error) &&
            ReadField(json, "Time", parsed.Time, error) && ReadField(json, "type", mission, error) &&
            ReadField(json, "detail", parsed.detail, error) && ReadField(json, "Reward", parsed.Reward, error);
  if (!ok) return false;
  // An absent type gives 0, which is none of the three kinds. The enum has a fixed underlying
  // type, so it can hold that value.
  parsed.type = static_cast<Missiontype>(mission);
  row = std::move(parsed);
  return true;
}

void ShootLevelJson::FromJson(const nlohmann::json& obj) {
  Data.reset();
  Errors.clear();
  if (!obj.is_object()) {
    Errors.push_back("the table is not a JSON object");
    return;
  }
  auto data = obj.find("Data");
  // A table without Data is no error: Data stays unset and Errors stays empty.
  if (data == obj.end() || data->is_null()) return;
  if (!data->is_array()) {
    Errors.push_back("Data is not an array");
    return;
  }
  // Set before the loop, so an empty array, or one with only bad rows, gives an empty list and not
  // an unset one.
  Data.emplace();
  for (std::size_t i = 0; i < data->size(); ++i) {
    ShootLevel row;
    std::string error;
    if (ParseShootLevel((*data)[i], row, error)) {
      AddData(row);
    } else {
      Errors.push_back("row " + std::to_string(i) + " skipped: " + error);
    }
  }
}
