#include "game/data/TerrainSectionDef.h"
