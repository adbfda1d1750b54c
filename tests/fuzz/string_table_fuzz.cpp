// The red-envelope string table (CSV, a key column and one column per language): any table
// text loads, and every key answers a text or "String not found!".
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "fuzz/fuzz_support.h"
#include "ui/language_localization_manager.h"

namespace {

struct Table {
  engine::Runtime runtime;
  std::filesystem::path root;  // the assets folder that holds the table
  tovar::LanguageLocalizationManager* manager = nullptr;
  ~Table() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

Table* g_table = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  static Table table;
  // In memory when the system has a memory file system: the table is written for every input.
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "kestrel-fuzz-table-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  table.root = pattern;
  engine::Resources::SetRoot(table.root.string());
  table.manager = engine::CreateObject("Table")->AddComponent<tovar::LanguageLocalizationManager>();
  g_table = &table;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  {
    std::ofstream out(g_table->root / "Localization.csv", std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  g_table->manager->LoadLocalization();
  for (const auto& [key, value] : g_table->manager->localization) FUZZ_CHECK(value.size() <= size);
  const std::size_t comma = text.find(',');
  const std::string firstKey(text.substr(0, comma == std::string_view::npos ? 0 : comma));
  g_table->manager->GetString(firstKey, "x", "y");
  // Rows are split at line breaks, so no key holds one.
  FUZZ_CHECK(g_table->manager->GetString("no such\nkey") == tovar::LanguageLocalizationManager::kNotFound);
  // A row split alone (a line that matches no field gives none).
  for (const std::string& field : tovar::LanguageLocalizationManager::SplitCsvLine(text))
    FUZZ_CHECK(field.size() <= size);
  return 0;
}
