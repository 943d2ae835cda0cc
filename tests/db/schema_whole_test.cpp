// Creating every table at once and clearing business data.

#include "tests/support/test_db.h"

#include <gtest/gtest.h>
