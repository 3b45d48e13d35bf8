#include "game/data/ParallaxDefNode.h"
