// The CIF editor window and the automatic generation from the main window.
#include <gtest/gtest.h>
