// The builders' registration, one per file of this folder.
#pragma once

namespace content {

void RegisterMaps();
void RegisterMonsters();

}  // namespace content
