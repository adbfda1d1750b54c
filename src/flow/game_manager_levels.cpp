// Level mode: the stored level's mission, its board, its end.
#include "flow/game_manager.h"
#include "player/game_data_manager.h"

void GameManager::StartLevel() { GameStart(0); }
void GameManager::LevelCompleted() {}
void GameManager::LevelFailed() {}
void GameManager::NextLevel() {}
void GameManager::RetryLevel() { GameStart(0); }
