// The fault the check must find: the lower layer includes the upper one.
#pragma once
#include "high/high.h"
