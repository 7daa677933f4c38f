#include "tests/ui/PageFixture.h"
