// engine/core/random_id: identifiers drawn from the system's random source (never from the
// seeded game random numbers, so a --seed run does not repeat ids).
//
//   engine::RandomHex(digits)   digits lower-case hexadecimal digits ("" for digits <= 0)
//   engine::NewUuid()           a random (version 4) UUID, lower case with hyphens
#pragma once

#include <string>

namespace engine {

std::string RandomHex(int digits);
std::string NewUuid();

}  // namespace engine
