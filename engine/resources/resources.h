// engine/resources: packaged resources by path without extension, and templates by name.
//
//   engine::Resources::SetRoot(dir)             assets folder (default: KESTREL_ASSETS_DIR,
//                                               or $KESTREL_ASSETS when set)
//   Resources::Find(path, {".json", ".txt"})    full file path of "Json/Level" etc., or ""
//   Resources::LoadText(path)                   text of "<path>.txt|.json|.csv|.bytes|<path>"
//   Resources::LoadJson(path)                   parsed JSON (nullopt + error log when unparsable, over
//                                               16 MiB or nested deeper than kJsonMaxDepth)
//   Resources::Exists(path)
//   Resources::RegisterTemplate(name, tree)     a template object tree (engine::CreateTemplate)
//   Resources::LoadTemplate(name)               the registered tree, or nullptr (with a warning)
//   Resources::HasTemplate(name)                whether a tree is registered, silently
//   Resources::ClearTemplates()
// Paths never leave the root: ".." parts and absolute paths are refused with an error.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

namespace Resources {
void SetRoot(const std::string& dir);
const std::string& Root();
std::string Find(const std::string& path, std::initializer_list<const char*> extensions);
std::optional<std::string> LoadText(const std::string& path);
std::optional<nlohmann::json> LoadJson(const std::string& path);
bool Exists(const std::string& path);
void RegisterTemplate(const std::string& name, std::shared_ptr<GameObject> tree);
std::shared_ptr<GameObject> LoadTemplate(const std::string& name);
bool HasTemplate(const std::string& name);
void ClearTemplates();
}  // namespace Resources

}  // namespace engine
