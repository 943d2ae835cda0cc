// Built-in rows and layout of the stock tables.

#include "tests/support/test_db.h"

#include <gtest/gtest.h>
