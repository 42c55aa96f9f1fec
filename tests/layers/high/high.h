// A file of the upper layer.
#pragma once
#include "low/low.h"
