#include "base/base.h"
#include "lower/lower.h"
