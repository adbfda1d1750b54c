/*
 * Writes each hint to the info log behind a prefix.
 */
#include "reward/tips_manager.h"

#include "engine/log/log.h"

void TipsManager::ShowTips(const std::string& s) { engine::Log::Info("TipsManager.ShowTips: " + s); }
