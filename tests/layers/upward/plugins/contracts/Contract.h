// The contracts sit below graphics and assets.
#pragma once
#include "core/Service.h"
#include "graphics/ImageData.h"
