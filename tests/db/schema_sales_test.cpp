// Built-in rows and layout of the sales tables.

#include "tests/support/test_db.h"

#include <gtest/gtest.h>
