// A lower layer reaching up: the layer check must refuse both includes below.
#pragma once
#include "app/Framework.h"
#include "plugins/contracts/X2dRenderer.h"
