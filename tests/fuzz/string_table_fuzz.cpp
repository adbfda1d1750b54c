// The red-envelope string table (CSV, a key column and one column per language): any table
// text loads, and every key answers a text or "String not found!".
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "fuzz/fuzz_support.h"
#include "i18n/language_localization_manager.h"

namespace {

constexpr const char* kFolderPrefix = "kestrel-fuzz-table-";

// Where the table is written for every input: in memory when the system has a memory file system.
std::filesystem::path Base() {
  return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
}

// libFuzzer's workers may end without running destructors, so each process names its folder
// after its id and removes the folders of processes that are gone.
void RemoveStaleFolders() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Base(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + std::strlen(kFolderPrefix)));
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), ec);
  }
}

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
  RemoveStaleFolders();
  static Table table;
  table.root = Base() / (kFolderPrefix + std::to_string(getpid()));
  std::filesystem::create_directories(table.root);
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
