// Level table of level mode: the mission kinds, one row (ShootLevel) and the table record.
//
//   Missiontype            Position 1, Mergenum 2, Existnum 3
//   ShootLevel             one row; JSON keys are the field names; absent keys keep the defaults
//   ShootLevel::Clone()    member-wise copy
//   ShootLevel::Weights()  (2, N2), (4, N4), ..., (8192, N8192)
//   ParseShootLevel(json, row, error)   one row from JSON; false with error text when malformed
//   ShootLevelJson         { "Data": [ rows ] } (DataJsonBase: Data, AddData, Clone), read by
//                          ReadJson::GetT<ShootLevelJson>("Level")
//     FromJson(obj)        keeps the well-formed rows; Errors says what was left out and why
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/read_json.h"
#include "core/value_per.h"

enum class Missiontype : std::int32_t {
  Position = 1,
  Mergenum = 2,
  Existnum = 3,
};

struct ShootLevel {
  int Level = 0;                   // level number, from 1
  int Speedlevel = 0;              // speed level
  int N2 = 0, N4 = 0, N8 = 0, N16 = 0, N32 = 0, N64 = 0, N128 = 0;  // draw weights
  int N256 = 0, N512 = 0, N1024 = 0, N2048 = 0, N4096 = 0, N8192 = 0;
  std::string Picture;             // starting board: five numbers per row, rows from the top
  float Time = 0.0f;               // time limit
  Missiontype type{};              // the mission
  std::string detail;              // the mission's data, comma-separated
  int Reward = 0;                  // coins for the level

  ShootLevel Clone() const { return *this; }
  std::vector<ValuePer> Weights() const;
};

bool ParseShootLevel(const nlohmann::json& json, ShootLevel& row, std::string& error);

class ShootLevelJson : public DataJsonBase<ShootLevel, ShootLevelJson> {
 public:
  std::vector<std::string> Errors;  // rows or parts of the last FromJson that were left out

  // Replaces the base reader: a malformed row is left out alone, not the whole table.
  void FromJson(const nlohmann::json& obj);
};
