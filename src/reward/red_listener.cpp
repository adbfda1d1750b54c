#include "reward/red_listener.h"

#include "engine/log/log.h"

void RedListener::onOpen() { engine::Log::Warning("RedListener.onOpen: the open-with-video flow is not available yet"); }

void RedListener::onInitSuccess(const tovar::GCLogin& /*gcLogin*/) {}
