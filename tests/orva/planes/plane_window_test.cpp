// The plane window.
#include <gtest/gtest.h>
