#pragma once

// Kept where the editor and the interface kit include it from.
#include "processor/state/StateDocuments.h"
